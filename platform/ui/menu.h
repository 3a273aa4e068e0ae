#pragma once
// The main menu of a window: a menu bar with items, each item either a submenu
// or a command with its OnClick handler.
#include "platform/ui/form.h"

#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace kv {

class MenuItem;

class MainMenu : public Component {
public:
    MainMenu(Form* form, const Name& name);
    const std::vector<MenuItem*>& items() const { return items_; }
    QMenuBar* bar() const { return bar_; }

private:
    friend class MenuItem;
    QMenuBar* bar_;
    std::vector<MenuItem*> items_;
};

class MenuItem : public Component {
public:
    MenuItem(MainMenu* menu, const Name& name, const QString& caption); // on the menu bar
    MenuItem(MenuItem* parent, const Name& name, const QString& caption); // in a submenu

    QString caption() const;
    void setCaption(const QString& caption); // "-" makes a separator line
    bool visible() const { return visible_; }
    void setVisible(bool on);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    MenuItem* parentItem() const { return parent_; }
    const std::vector<MenuItem*>& items() const { return items_; }

    std::function<void()> OnClick;

    // True when a user could choose the item now: its window is shown and not
    // behind a modal window, and the item and the items above it are visible and enabled.
    bool reachable() const;
    // The user's choice: OnClick as one user action; false when not reachable.
    bool userClick();
    // A choice made from code: OnClick when visible and enabled; errors pass to the caller.
    void click();

    QAction* action() const { return action_; }

private:
    QMenu* submenu();
    MenuItem* parent_ = nullptr;
    QAction* action_;
    QMenu* menu_ = nullptr;
    std::vector<MenuItem*> items_;
    bool visible_ = true;
    bool enabled_ = true;
};

} // namespace kv
