// Playing a user through real widgets in tests of the desktop driver: steps run one per turn
// of the event loop, inside whatever modal loop runs then.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vcl::qt {

// Steps played one per turn of the event loop, inside whatever modal loop runs then; the next
// step is queued before one runs, so a step that opens a message box is answered by the next.
class Player {
public:
    void Add(std::function<void()> step) { steps_.push_back({std::move(step), false, false}); }
    // A step that ends a nested loop (closes a modal form): the next one waits until it has
    // unwound, so the handler that opened the loop has finished.
    void Closing(std::function<void()> step) { steps_.push_back({std::move(step), false, true}); }
    // Answers a message box or file dialog: runs once one is up, then as Closing.
    void Answer(std::function<void()> step) { steps_.push_back({std::move(step), true, true}); }
    void Start() { QTimer::singleShot(20, &context_, [this] { Next(); }); }

private:
    struct Entry {
        std::function<void()> run;
        bool answers;
        bool closes;
    };
    void Next() {
        if (steps_.empty()) return;
        if (steps_.front().answers && !QApplication::activeModalWidget()) {
            QTimer::singleShot(20, &context_, [this] { Next(); });  // the box is not up yet
            return;
        }
        Entry step = std::move(steps_.front());
        steps_.pop_front();
        // Work a list's closing left queued runs before the user's next action.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (!step.closes) QTimer::singleShot(20, &context_, [this] { Next(); });
        step.run();
        if (step.closes) QTimer::singleShot(60, &context_, [this] { Next(); });
    }
    std::deque<Entry> steps_;
    QObject context_;  // its timers go with the player, never into the next test

public:
    QObject* Context() { return &context_; }
};

// Opens every submenu of an open menu with the arrow keys, as a user does, and each of theirs;
// the titles of those that opened are added to `opened`.
inline void OpenSubmenus(QMenu* menu, std::vector<std::string>& opened) {
    for (QAction* a : menu->actions()) {
        if (!a->menu() || !a->isEnabled() || !a->isVisible()) continue;
        QPointer<QMenu> sub = a->menu();
        menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Right);
        QCoreApplication::processEvents();
        if (!sub || !sub->isVisible()) continue;
        opened.push_back(sub->title().toStdString());
        OpenSubmenus(sub, opened);
        if (sub) QTest::keyClick(sub, Qt::Key_Escape);
    }
}

// Opens every menu of the window's menu bar with a click on its title, and every submenu in
// it; returns the titles of those that opened (none for a window without a menu bar). A menu
// that brings the program down fails the test there.
inline std::vector<std::string> OpenEveryMenu(QWidget* window) {
    std::vector<std::string> opened;
    if (!window) return opened;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (QAction* a : bar->actions()) {
            if (!a->menu() || !a->isEnabled() || !a->isVisible()) continue;
            QPointer<QMenu> menu = a->menu();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
            QCoreApplication::processEvents();
            if (!menu || !menu->isVisible()) continue;
            opened.push_back(menu->title().toStdString());
            OpenSubmenus(menu, opened);
            if (menu) menu->close();
            QCoreApplication::processEvents();
        }
    }
    return opened;
}

inline QMessageBox* OpenMessage() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

}  // namespace vcl::qt
