#pragma once
// The user's mouse on a shown list box, through the window system: presses and
// releases go to the list's top-level window as the platform delivers them, so Qt
// itself makes the clicks and double-clicks the control sees (a double-click is a
// press, a release, a second press that Qt turns into a double-click, a release).
#include "platform/ui/controls.h"

#include <QAbstractItemView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace kvtest {

namespace mouse_detail {

// The list's window and the centre of the line's row in that window's coordinates.
inline bool linePlace(kv::ListBox& list, int row, QWindow*& window, QPoint& at)
{
    auto* view = static_cast<QAbstractItemView*>(list.widget());
    window = view->window()->windowHandle();
    if (!window || !view->isVisible() || row < 0 || row >= view->model()->rowCount())
        return false;
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    if (!rect.isValid())
        return false;
    at = view->viewport()->mapTo(view->window(), rect.center());
    return true;
}

inline int lineOf(kv::ListBox& list, const QString& line)
{
    const int i = int(list.items().indexOf(line));
    EXPECT_GE(i, 0) << "no line " << line.toStdString() << " in " << list.name().toStdString();
    return i;
}

} // namespace mouse_detail

// One click with the left button on the line (the list's window must be shown).
inline void mouseClick(kv::ListBox& list, const QString& line)
{
    QWindow* window = nullptr;
    QPoint at;
    ASSERT_TRUE(mouse_detail::linePlace(list, mouse_detail::lineOf(list, line), window, at))
        << "line " << line.toStdString() << " of " << list.name().toStdString() << " not on screen";
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// A double-click with the left button on the line.
inline void mouseDoubleClick(kv::ListBox& list, const QString& line)
{
    QWindow* window = nullptr;
    QPoint at;
    ASSERT_TRUE(mouse_detail::linePlace(list, mouse_detail::lineOf(list, line), window, at))
        << "line " << line.toStdString() << " of " << list.name().toStdString() << " not on screen";
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace kvtest
