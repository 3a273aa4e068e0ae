/*
 * Each menu item wraps one QAction. A bar item adds its action to the form's menu bar. A nested
 * item adds its action to a QMenu, which is made under its parent's action when the first child
 * arrives. Items keep their own visible and enabled flags. User triggers go through userClick and
 * its reachability walk, while code calls click.
 */
#include "platform/ui/menu.h"

#include "platform/ui/dispatch.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kv {

MainMenu::MainMenu(Form* form, const Name& name) : Component(*form, name), bar_(form->menuBar()) {}

MenuItem::MenuItem(MainMenu* menu, const Name& name, const QString& caption)
    : Component(menu->form(), name), action_(new QAction(caption, menu->bar()))
{
    menu->bar()->addAction(action_);
    menu->items_.push_back(this);
    setCaption(caption);
    // The action is the connection's context, so the handler goes away with the action. Triggers
    // are ignored while the form is dying.
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (!form().dying())
            userClick();
    });
}

MenuItem::MenuItem(MenuItem* parent, const Name& name, const QString& caption)
    : Component(parent->form(), name), parent_(parent), action_(new QAction(caption, parent->action_))
{
    parent->submenu()->addAction(action_);
    parent->items_.push_back(this);
    setCaption(caption);
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (!form().dying())
            userClick();
    });
}

QMenu* MenuItem::submenu()
{
    if (!menu_) {
        menu_ = new QMenu(action_->text(), form().widget());
        action_->setMenu(menu_);
    }
    return menu_;
}

QString MenuItem::caption() const { return action_->isSeparator() ? QStringLiteral("-") : action_->text(); }

void MenuItem::setCaption(const QString& caption)
{
    // With "-" the action becomes a separator and keeps its old text, and caption() then reports
    // "-".
    action_->setSeparator(caption == QLatin1String("-"));
    if (caption != QLatin1String("-"))
        action_->setText(caption);
    if (menu_)
        menu_->setTitle(caption);
}

void MenuItem::setVisible(bool on)
{
    visible_ = on;
    action_->setVisible(on);
}

void MenuItem::setEnabled(bool on)
{
    enabled_ = on;
    action_->setEnabled(on);
}

bool MenuItem::reachable() const
{
    if (!form().visible() || form().blockedByModal())
        return false;
    // The walk goes up through the parents: an enabled item under a hidden parent is not
    // reachable.
    for (const MenuItem* m = this; m; m = m->parent_)
        if (!m->visible_ || !m->enabled_)
            return false;
    return true;
}

bool MenuItem::userClick()
{
    if (!reachable())
        return false;
    runUserAction(form(), [this] { if (OnClick) OnClick(); });
    return true;
}

void MenuItem::click()
{
    // Only this item's own flags are checked here; the form's state and the parents' flags are
    // not.
    if (visible_ && enabled_ && OnClick)
        OnClick();
}

} // namespace kv
