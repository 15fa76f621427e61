// The window of one form: a widget for each control at its place, kept in line with the model
// after every user action (texts, states, items, choices, drop-down lists, the focus), and the
// widgets' own signals (a click, a pick from an open list, a spin arrow) sent back to the model.
// Widgets never edit themselves: keys reach the model through the driver's input filter.
#include "platform/5_desktop/desktop_internal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <set>

#include "platform/2_vcl/application.h"
#include "platform/2_vcl/bars.h"
#include "platform/2_vcl/buttons.h"
#include "platform/2_vcl/calendar.h"
#include "platform/2_vcl/dblookup.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/lists.h"
#include "platform/2_vcl/panels.h"

namespace vcl::qt {

namespace {

// A combo box whose list opens and closes through the model: OnDropDown runs before the list
// shows (a handler may refill it), OnCloseUp once it has closed without a pick.
class ModelCombo : public QComboBox {
public:
    // Holds the driver and the model control so the combo's own popup calls can run model actions;
    // the control pointer is cleared by Forget and checked before each later use.
    ModelCombo(QWidget* parent, DesktopDriver::Impl& host, TWinControl* control)
        : QComboBox(parent), host_(host), control_(control) {}

    // Null once Forget has run, so a signal still queued for this combo finds no model control and
    // does nothing.
    TWinControl* Control() const { return control_; }
    void Forget() { control_ = nullptr; }
    // Filled by MakeWidget for a lookup combo, where it reads the rows again. ShowList calls it
    // just before the list opens, and SyncControl calls it when the rows are empty or lack the
    // current key.
    std::function<void()> beforeShow;

    // Reads the drop state from whichever of the two model combo kinds this widget plays. It is
    // false for any other control and after Forget, because the casts of a null pointer give null.
    bool ModelDropped() const {
        if (auto* c = dynamic_cast<TComboBox*>(control_)) return c->DroppedDown();
        if (auto* l = dynamic_cast<TDBLookupComboBox*>(control_)) return l->DroppedDown();
        return false;
    }
    // Does nothing for another control kind or after Forget.
    void SetModelDropped(bool dropped) {
        if (auto* c = dynamic_cast<TComboBox*>(control_)) c->SetDroppedDown(dropped);
        if (auto* l = dynamic_cast<TDBLookupComboBox*>(control_)) l->SetDroppedDown(dropped);
    }
    // The list as the model has it, shown or hidden without telling the model again.
    void ShowList(bool open) {
        // Returns early while showPopup is dispatching. That dispatch syncs every window, and that
        // sync calls ShowList(true) again before the model has settled. showPopup itself opens the
        // list afterwards.
        if (open == view()->isVisible() || opening_) return;
        if (open) {
            opening_ = true;
            if (beforeShow) beforeShow();
            QComboBox::showPopup();
            opening_ = false;
        } else {
            QComboBox::hidePopup();
        }
    }

    // Qt calls this when the user opens the list. The model's drop state is set first through
    // Dispatch, so OnDropDown and a refill run before anything shows. The list is shown only if
    // the model still says dropped afterwards, so a handler that resets the drop state keeps the
    // list closed.
    void showPopup() override {
        if (!control_ || opening_) return;
        opening_ = true;
        // Skipped when the model already counts the list as open, so OnDropDown does not run
        // twice.
        if (!ModelDropped()) host_.Dispatch([this] { SetModelDropped(true); });
        opening_ = false;
        // The dispatch may have removed the control, in which case Forget cleared the pointer; the
        // control is checked again before it is used.
        if (control_ && ModelDropped()) ShowList(true);
    }
    // The base hides the list at once; telling the model is queued, so a pick's activated signal
    // is handled first.
    void hidePopup() override {
        QComboBox::hidePopup();
        // A pick from the list arrives after the list hid; only a list closed without a pick
        // is still open in the model when this runs.
        QPointer<ModelCombo> self(this);
        // The QPointer notices a combo deleted in the meantime, for example by Forget's
        // deleteLater. The model state is cleared only if the model still counts the list as open.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->control_ && self->ModelDropped())
                    self->host_.Dispatch([&] { self->SetModelDropped(false); });
            },
            Qt::QueuedConnection);
    }

    std::vector<std::string> keys;  // lookup: the key of each row shown
    // Compared with the model's key in SyncControl, so a key missing from the rows triggers one
    // reload and no more.
    std::string reloadedFor;        // lookup: the key the rows were last read again for

private:
    // Referenced, not owned: the driver outlives its windows and their widgets.
    DesktopDriver::Impl& host_;
    TWinControl* control_;
    // True while showPopup dispatches the drop or ShowList is filling and opening the list, so
    // re-entrant calls return.
    bool opening_ = false;
};

// Exposes the spin box's protected line edit, so SyncControl can show the model's text even when
// it is not a number yet.
class ModelSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    using QAbstractSpinBox::lineEdit;
};

// Starts with no buttons; SyncControl makes, removes, labels and places them from the radio
// group's items.
class RadioGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    // Button i plays item i of the group, and a click on it sets the group's ItemIndex to i.
    std::vector<QRadioButton*> buttons;
};

// A caption with its accelerator underlined, as rich text ("&Tienda" -> "<u>T</u>ienda").
QString AccelHtml(const std::string& caption) {
    // "A&b" gives "A<u>b</u>", "&&" gives one escaped ampersand, and a trailing lone "&" is kept
    // as an escaped ampersand because no character follows it.
    const QString text = Q(caption);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar ch = text[i];
        // The bounds check keeps a final "&" from reading past the end; it falls through to the
        // plain-character branch.
        if (ch == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] == '&') {
                out += "&amp;";
            } else {
                out += "<u>" + QString(text[i]).toHtmlEscaped() + "</u>";
            }
            continue;
        }
        out += QString(ch).toHtmlEscaped();
    }
    return out;
}

// What a dialog's frame and caption took of its Width and Height where it was designed.
constexpr int kFrameWidth = 8;
// A framed 400 by 300 form, for example, gets a 392 by 270 client area from these two constants in
// Fit.
constexpr int kFrameHeight = 30;

// A hint shows when the control or any of its parents has ShowHint set, which is why the loop
// walks up the whole chain.
bool ShowsHint(const TControl* c) {
    for (; c; c = c->Parent())
        if (c->ShowHint()) return true;
    return false;
}

// The short part of a hint ("Corto|Largo" shows "Corto").
QString TipOf(const TControl* c) {
    // An empty string clears a tooltip left over from an earlier sync.
    if (!ShowsHint(c) || c->Hint().empty()) return {};
    const std::string& h = c->Hint();
    // A hint with no "|" gives npos from find, so the whole hint is shown.
    return Q(h.substr(0, h.find('|')));
}

// Depth first, each control before its children. Sync relies on this order: a parent's widget is
// made before its children ask for it with WidgetOf.
void Collect(const TWinControl* parent, std::vector<TControl*>& out) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        out.push_back(c);
        // This descends into every windowed control, not only those IsContainer accepts.
        if (auto* w = dynamic_cast<TWinControl*>(c)) Collect(w, out);
    }
}

// Group boxes, panels and any windowed control other than the listed input controls get their
// model children built inside them. A radio group is excluded because its items become buttons
// made by SyncControl, not child controls.
bool IsContainer(const TControl* c) {
    return dynamic_cast<const TGroupBox*>(c) || dynamic_cast<const TPanel*>(c) ||
           (dynamic_cast<const TWinControl*>(c) && !dynamic_cast<const TButton*>(c) &&
            !dynamic_cast<const TEdit*>(c) && !dynamic_cast<const TMemo*>(c) && !dynamic_cast<const TComboBox*>(c) &&
            !dynamic_cast<const TDBLookupComboBox*>(c) && !dynamic_cast<const TCheckBox*>(c) &&
            !dynamic_cast<const TRadioButton*>(c) && !dynamic_cast<const TRadioGroup*>(c) &&
            !dynamic_cast<const TMonthCalendar*>(c));
}

// Where the controls of a container's widget go: inside a scroll box's scrolled widget.
QWidget* Inside(QWidget* w) {
    // A scroll box's children go on its inner widget, so they scroll. Every other widget holds its
    // children directly; a null widget gives null.
    auto* area = qobject_cast<QScrollArea*>(w);
    return area ? area->widget() : w;
}

}  // namespace

// Nothing is made here; Build creates the window and its widgets.
FormWindow::FormWindow(DesktopDriver::Impl& host, TForm& form) : host_(host), form_(form) {}

// Combos forget their control and every widget's signals are cut, so a queued or late signal
// cannot dispatch to a model control the window no longer tracks.
FormWindow::~FormWindow() {
    for (auto& [control, bound] : bound_) {
        if (auto* combo = dynamic_cast<ModelCombo*>(bound.widget)) combo->Forget();
        QObject::disconnect(bound.widget, nullptr, nullptr, nullptr);
    }
    // window_ is a QPointer, so a window Qt already deleted is skipped.
    if (window_) {
        window_->hide();
        // Later: the window may be inside its own event (a close box, a key that closed it).
        window_->deleteLater();
    }
}

// Walks up from the widget until a bound one is found. It stops at the first top-level widget, so
// a widget in a separate window is never credited to a control outside it.
TControl* FormWindow::ControlOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = controlOf_.find(w);
        if (it != controlOf_.end()) return it->second;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// For the form itself this gives the client area, so top-level controls get it as their parent in
// Sync.
QWidget* FormWindow::WidgetOf(const TControl* control) const {
    auto it = bound_.find(control);
    return it == bound_.end() ? nullptr : it->second.widget;
}

// Order matters here. Widgets exist before Arrange places them and Sync sets texts, which give
// label size hints. Fit measures the placed children and the menu bar. SyncFocus runs after show
// because it refuses hidden targets.
void FormWindow::Build() {
    const TFormBorderStyle border = form_.BorderStyle();
    Qt::WindowFlags flags = Qt::Window;
    // Fixed-border styles get a title and close box with no minimize or maximize buttons; the
    // other styles keep Qt's plain window.
    if (border == bsDialog || border == bsSingle || border == bsToolWindow)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::WindowSystemMenuHint;
    // A top-level widget with no parent, deleted later by the destructor through window_.
    window_ = new QWidget(nullptr, flags);
    window_->setObjectName(Q(form_.Name()));
    client_ = new QWidget(window_);
    // Both the frame and the empty client area map to the form, so input there goes to the form
    // rather than to nothing.
    controlOf_[window_] = &form_;
    controlOf_[client_] = &form_;
    // The form's entry is skipped by Sync's removal pass but lets WidgetOf(&form_) give the client
    // area.
    bound_.emplace(&form_, Bound{client_, typeid(form_), form_.Name()});
    BuildChildren(&form_, client_);
    Arrange();
    BuildMenu();
    Sync();
    Fit();
    window_->show();
    window_->raise();
    window_->activateWindow();
    SyncFocus();
}

// Model order is kept, so later siblings are created above earlier ones.
void FormWindow::BuildChildren(TWinControl* container, QWidget* parent) {
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* c = container->Controls(i);
        QWidget* w = MakeWidget(c, parent);
        bound_.emplace(c, Bound{w, typeid(*c), c->Name()});
        controlOf_[w] = c;
        // Children are built only under containers, and into the scrolled widget when the
        // container is a scroll box.
        if (auto* win = dynamic_cast<TWinControl*>(c); win && IsContainer(c)) BuildChildren(win, Inside(w));
    }
}

// The default places nothing itself: SyncControl puts each widget at its model Left, Top, Width
// and Height.
void FormWindow::Arrange() {}

// Example: a dialog of 400 by 300 whose controls reach x 350 and y 200 gets a client of max(392,
// 360) by max(270, 210), which is 392 by 270.
void FormWindow::Fit() {
    // A form's Width and Height count its frame and caption, as dialogs are designed; the
    // window manager adds its own, so the client area is what remains, never less than the
    // controls need.
    const bool framed = form_.BorderStyle() != bsNone;
    const QRect kids = client_->childrenRect();
    int w = std::max(form_.Width() - (framed ? kFrameWidth : 0), kids.right() + 10);
    int h = std::max(form_.Height() - (framed ? kFrameHeight : 0), kids.bottom() + 10);
    // An implausibly small result, such as a form with no size and no controls, falls back to 320
    // by 200.
    if (w < 120) w = 320;
    if (h < 60) h = 200;
    // The bar's height is added on top of the client, so the form's own height stays for its
    // controls.
    const int bar = menuBar_ ? menuBar_->sizeHint().height() : 0;
    const bool sizeable = form_.BorderStyle() == bsSizeable || form_.BorderStyle() == bsSizeToolWin;
    // Placement and limits use the primary screen's available area, without taskbars.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (sizeable) {
        // A window the user can size is never made larger than the screen's room.
        w = std::min(w, screen.width() - (framed ? kFrameWidth : 0));
        h = std::min(h, screen.height() - (framed ? kFrameHeight : 0) - bar);
    }
    // The non-native bar sits at the top of the window with the client area right below it.
    if (menuBar_) menuBar_->setGeometry(0, 0, w, bar);
    client_->setGeometry(0, bar, w, h);
    if (sizeable) {
        window_->resize(w, h + bar);
        const auto& least = form_.Constraints;
        // The minimum size comes from the form's Constraints less the frame, clamped between zero
        // and the screen's size.
        window_->setMinimumSize(std::min(std::max(0, least.MinWidth - (framed ? kFrameWidth : 0)), screen.width()),
                                std::min(std::max(0, least.MinHeight - (framed ? kFrameHeight : 0)), screen.height()));
    } else {
        // Windows the user cannot size are fixed at the fitted size.
        window_->setFixedSize(w, h + bar);
    }

    // Centering on the main form happens only when the main form has a window and it is a
    // different one; otherwise the window centers on the screen.
    QRect around = screen;
    const TPosition pos = form_.Position();
    if (pos == poMainFormCenter || pos == poOwnerFormCenter) {
        if (FormWindow* main = host_.WindowOf(Application->MainForm()); main && main != this)
            around = main->Window()->frameGeometry();
    }
    // poDesigned uses the form's own Left and Top; every other position centers the window on the
    // chosen area.
    QPoint at = pos == poDesigned ? QPoint(form_.Left(), form_.Top())
                                  : QPoint(around.center().x() - w / 2, around.center().y() - (h + bar) / 2);
    // Never out of the screen's reach: the window's left and top corner stay on it, and as
    // much of the rest as the screen holds.
    const int frameW = framed ? kFrameWidth : 0, frameH = framed ? kFrameHeight : 0;
    // Example: a 1920-wide screen, w 400 and frame 8 cap x at 1512. An x of 1700 becomes 1512 and
    // an x of -50 becomes 0. A window wider than the screen keeps its left edge on it.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - w - frameW)));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - (h + bar) - frameH)));
    window_->move(at);
}

// Fills a menu from a model item's children. It is also called again from the menu's aboutToShow,
// so the menu always shows the current enabled, visible and checked states.
void FillMenu(DesktopDriver::Impl& host, QMenu* menu, TMenuItem* parent) {
    // The submenus of the last filling go with their entries.
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu(); sub && sub->parent() == menu) sub->deleteLater();
    menu->clear();
    // A pointer copy for the lambdas; they outlive this call.
    DesktopDriver::Impl* h = &host;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        // Hidden items leave no entry at all, not even a disabled one.
        if (!item->Visible()) continue;
        // A caption of exactly "-" is a separator, however the item is otherwise set.
        if (item->Caption() == "-") {
            menu->addSeparator();
            continue;
        }
        // An item with children becomes a submenu and is never clickable itself.
        if (item->Count() > 0) {
            auto* sub = new QMenu(Q(item->Caption()), menu);
            sub->setObjectName(Q(item->Name()));
            menu->addMenu(sub);
            sub->setEnabled(item->Enabled());
            FillMenu(host, sub, item);
            // Each submenu reads its items again when it opens, as the bar's menus do; the
            // call holds no function object of its own that could be gone by then.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [h, sub, item] { FillMenu(*h, sub, item); });
            continue;
        }
        // A tab puts the shortcut in the menu's own column; the form's key handling runs it.
        QString text = Q(item->Caption());
        // The shortcut is only shown here; the action gets no Qt shortcut.
        if (!item->ShortCut().empty()) text += '\t' + Q(item->ShortCut());
        QAction* action = menu->addAction(text);
        action->setObjectName(Q(item->Name()));
        action->setEnabled(item->Enabled());
        // Only a checked item is made checkable, so unchecked items show no mark. The refill on
        // every opening keeps this current.
        action->setCheckable(item->Checked());
        action->setChecked(item->Checked());
        // The action lives in the menu, so the connection ends when the menu is cleared or
        // deleted.
        QObject::connect(action, &QAction::triggered, menu, [h, item] { h->Dispatch([item] { item->Click(); }); });
    }
}

// Does nothing when the driver holds no menu for this form or the window is gone. It can be called
// again to rebuild the bar.
void FormWindow::BuildMenu() {
    auto it = host_.menus.find(&form_);
    if (it == host_.menus.end() || !window_) return;
    // The bar is made once and reused; it is emptied before each rebuild.
    if (!menuBar_) {
        menuBar_ = new QMenuBar(window_);
        // A non-native bar stays inside the window, so its height can be counted by Fit.
        menuBar_->setNativeMenuBar(false);
    }
    menuBar_->clear();
    DesktopDriver::Impl* host = &host_;
    TMenuItem* root = it->second;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (!item->Visible()) continue;
        QMenu* menu = menuBar_->addMenu(Q(item->Caption()));
        menu->setObjectName(Q(item->Name()));
        menu->setEnabled(item->Enabled());
        FillMenu(*host, menu, item);
        // Handlers may enable or hide items between two openings.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [host, menu, item] { FillMenu(*host, menu, item); });
    }
    // Before the window is shown, Build calls Fit itself. Afterwards the window is refitted, since
    // the bar may have appeared or changed its height.
    if (client_->isVisible()) Fit();
}

QWidget* FormWindow::MakeWidget(TControl* c, QWidget* parent) {
    // A pointer copy for the signal lambdas below.
    DesktopDriver::Impl* host = &host_;
    QWidget* w = MakeViewWidget(host_, c, parent);
    if (w) {
        // a tree, grid, notebook or tool bar (view_widgets.cpp)
    } else if (auto* lookup = dynamic_cast<TDBLookupComboBox*>(c)) {
        // The item model and the tree view are parented to the combo and go with it.
        auto* combo = new ModelCombo(parent, host_, lookup);
        auto* model = new QStandardItemModel(combo);
        combo->setModel(model);
        auto* view = new QTreeView(combo);
        view->setHeaderHidden(true);
        view->setRootIsDecorated(false);
        view->setAllColumnsShowFocus(true);
        view->setUniformRowHeights(true);
        combo->setView(view);
        // Rebuilds every row from the lookup and marks the row whose key is the model's KeyValue;
        // with no match the current index is -1.
        combo->beforeShow = [combo, lookup, model, view] {
            // Signals stay blocked while the rows are cleared and the index is reset, so nothing
            // reaches the model.
            const QSignalBlocker block(combo);
            model->clear();
            combo->keys.clear();
            int chosen = -1;
            for (const LookupRow& row : lookup->Rows()) {
                QList<QStandardItem*> cells;
                for (const std::string& f : row.fields) cells.append(new QStandardItem(Q(f)));
                // A row with no fields shows its key as its only cell.
                if (cells.isEmpty()) cells.append(new QStandardItem(Q(row.key)));
                if (row.key == lookup->KeyValue()) chosen = static_cast<int>(combo->keys.size());
                model->appendRow(cells);
                combo->keys.push_back(row.key);
            }
            // The shown column is the list field, capped at the last column: a ListFieldIndex of 3
            // with 2 columns shows column 1.
            combo->setModelColumn(std::min(lookup->ListFieldIndex(), std::max(0, model->columnCount() - 1)));
            combo->setCurrentIndex(chosen);
            int width = 0;
            for (int col = 0; col < model->columnCount(); ++col) {
                view->resizeColumnToContents(col);
                width += view->columnWidth(col);
            }
            // The list is at least as wide as the combo and as wide as all columns together, plus
            // 24 for margins and the scroll bar.
            view->setMinimumWidth(std::max(combo->width(), width + 24));
        };
        // A user's pick from the list. The key is copied before dispatching because the dispatch
        // may refill keys.
        QObject::connect(combo, &QComboBox::activated, [host, combo](int index) {
            auto* l = dynamic_cast<TDBLookupComboBox*>(combo->Control());
            // Null after Forget; an index outside the rows read is ignored.
            if (!l || index < 0 || index >= static_cast<int>(combo->keys.size())) return;
            const std::string key = combo->keys[index];
            host->Dispatch([l, key] { l->PickKey(key); });
        });
        w = combo;
    } else if (auto* list = dynamic_cast<TComboBox*>(c)) {
        auto* combo = new ModelCombo(parent, host_, list);
        // Editable unless it is a drop-down list. Context menus and drops are off, so the text
        // changes only through keys the model handles.
        if (list->Style() != csDropDownList) {
            combo->setEditable(true);
            combo->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
            combo->lineEdit()->setAcceptDrops(false);
        }
        // NoInsert stops Enter from adding the typed text to the shown items.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The index is checked against the model's items, not the shown ones.
        QObject::connect(combo, &QComboBox::activated, [host, combo](int index) {
            auto* cb = dynamic_cast<TComboBox*>(combo->Control());
            if (!cb || index < 0 || index >= cb->Items().Count()) return;
            host->Dispatch([cb, index] { cb->PickItem(index); });
        });
        w = combo;
    } else if (auto* calendar = dynamic_cast<TMonthCalendar*>(c)) {
        auto* view = new QCalendarWidget(parent);
        view->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        view->setLocale(QLocale(QLocale::Spanish));  // month and day names as the program speaks
        // A clicked day is turned into the model's date encoding and picked through the model.
        QObject::connect(view, &QCalendarWidget::clicked, [host, calendar](QDate day) {
            host->Dispatch([calendar, day] { calendar->PickDate(text::EncodeDate(day.year(), day.month(), day.day())); });
        });
        w = view;
    } else if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
        w = new RadioGroupBox(parent);
        (void)group;
    } else if (dynamic_cast<TGroupBox*>(c)) {
        w = new QGroupBox(parent);
    } else if (dynamic_cast<TScrollBox*>(c)) {
        // With no automatic resizing, the inner widget keeps the size Sync gives it from its
        // children, which sets how far it scrolls.
        auto* area = new QScrollArea(parent);
        area->setWidgetResizable(false);
        area->setWidget(new QWidget);
        w = area;
    } else if (dynamic_cast<TPanel*>(c)) {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        w = frame;
    } else if (auto* spin = dynamic_cast<TSpinEdit*>(c)) {
        auto* box = new ModelSpin(parent);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        // Fires for both arrows and typing. SyncControl's signal blocker keeps its own setValue
        // from looping back here.
        QObject::connect(box, &QSpinBox::valueChanged, [host, spin](int v) {
            host->Dispatch([spin, v] { spin->SetValue(v); });
        });
        w = box;
    } else if (dynamic_cast<TEdit*>(c)) {
        auto* edit = new QLineEdit(parent);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAcceptDrops(false);
        w = edit;
    } else if (dynamic_cast<TMemo*>(c)) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setContextMenuPolicy(Qt::NoContextMenu);
        memo->setAcceptDrops(false);
        w = memo;
    } else if (auto* check = dynamic_cast<TCheckBox*>(c)) {
        auto* box = new QCheckBox(parent);
        QObject::connect(box, &QCheckBox::clicked, [host, check] { host->Dispatch([check] { check->UserClick(); }); });
        w = box;
    } else if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
        auto* button = new QRadioButton(parent);
        // The model decides which radio buttons are checked; Qt's own exclusivity would uncheck
        // siblings by itself.
        button->setAutoExclusive(false);
        QObject::connect(button, &QRadioButton::clicked, [host, radio] { host->Dispatch([radio] { radio->UserClick(); }); });
        w = button;
    } else if (auto* button = dynamic_cast<TButton*>(c)) {
        auto* push = new QPushButton(parent);
        // Only the model's Default shows a default button; Qt would otherwise make focused buttons
        // default.
        push->setAutoDefault(false);
        QObject::connect(push, &QPushButton::clicked, [host, button] { host->Dispatch([button] { button->UserClick(); }); });
        w = push;
    } else if (dynamic_cast<TLabel*>(c)) {
        auto* label = new QLabel(parent);
        // Rich text, so AccelHtml can underline the accelerator.
        label->setTextFormat(Qt::RichText);
        w = label;
    } else if (dynamic_cast<TStatusBar*>(c)) {
        auto* label = new QLabel(parent);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        w = label;
    } else if (dynamic_cast<TWinControl*>(c)) {
        w = new QFrame(parent);
    } else {
        w = new QWidget(parent);
    }
    w->setObjectName(Q(c->Name()));
    // Qt never moves the focus on its own: the model decides, and Sync shows it.
    w->setFocusPolicy(Qt::NoFocus);
    // Inner parts such as a combo's or spin box's line edit would otherwise still take the focus
    // on a click.
    for (QWidget* inner : w->findChildren<QWidget*>()) inner->setFocusPolicy(Qt::NoFocus);
    // Shown here; SyncControl then hides it if the model says so.
    w->show();
    return w;
}

// Removes one control's widget, together with every bound widget inside it, since Qt deletes those
// with it and their entries would dangle.
void FormWindow::Forget(const TControl* control) {
    auto it = bound_.find(control);
    if (it == bound_.end()) return;
    QWidget* w = it->second.widget;
    // Widgets inside it go with it.
    for (auto inner = bound_.begin(); inner != bound_.end();) {
        // The widget's own entry is skipped here and removed by key at the end.
        if (inner->second.widget != w && w->isAncestorOf(inner->second.widget)) {
            controlOf_.erase(inner->second.widget);
            inner = bound_.erase(inner);
        } else {
            ++inner;
        }
    }
    // Cut off from the model first, so queued combo calls and signals do nothing.
    if (auto* combo = dynamic_cast<ModelCombo*>(w)) combo->Forget();
    QObject::disconnect(w, nullptr, nullptr, nullptr);
    w->hide();
    // Deleted later because the widget may be in the middle of its own event.
    w->deleteLater();
    controlOf_.erase(w);
    bound_.erase(control);
}

// First removes widgets whose control left the form or was replaced, then makes widgets for new
// controls, then brings every widget in line. A freshly made widget is therefore synced in the
// same pass.
void FormWindow::Sync() {
    if (!window_) return;
    std::vector<TControl*> controls;
    Collect(&form_, controls);
    const std::set<const TControl*> present(controls.begin(), controls.end());
    std::vector<const TControl*> gone;
    for (const auto& [control, bound] : bound_) {
        // The form's own entry stays for as long as the window exists.
        if (control == &form_) continue;
        // A freed control's address may come back as another control: the type and name tell.
        bool same = present.count(control) > 0;
        if (same) {
            const TControl* c = control;
            same = bound.type == std::type_index(typeid(*c)) && bound.name == c->Name();
        }
        if (!same) gone.push_back(control);
    }
    // Removal comes before creation, so a reused address is rebuilt with the right widget kind.
    for (const TControl* c : gone) Forget(c);
    for (TControl* c : controls) {
        // Controls with a widget are kept.
        if (bound_.count(c)) continue;
        // Parents come earlier in Collect's order, so their widgets already exist. A control whose
        // parent has no widget goes on the client area.
        QWidget* parent = Inside(WidgetOf(c->Parent()));
        if (!parent) parent = client_;
        QWidget* w = MakeWidget(c, parent);
        bound_.emplace(c, Bound{w, typeid(*c), c->Name()});
        controlOf_[w] = c;
    }
    // The title drops the accelerator mark.
    window_->setWindowTitle(Q(StripAccelerator(form_.Caption())));
    for (TControl* c : controls)
        if (QWidget* w = WidgetOf(c)) SyncControl(c, w);
    // What a scroll box holds decides how far it scrolls.
    for (const auto& [control, bound] : bound_)
        if (auto* area = qobject_cast<QScrollArea*>(bound.widget)) {
            // The inner widget is sized to its children, at least 1 by 1, so the scroll range
            // covers them all.
            const QRect held = area->widget()->childrenRect();
            area->widget()->resize(std::max(1, held.right() + 1), std::max(1, held.bottom() + 1));
        }
    SyncFocus();
}

// Places and states are set for every control. Texts, items and choices are set per widget kind,
// except where SyncViewWidget has taken the control.
void FormWindow::SyncControl(TControl* c, QWidget* w) {
    // Values set here emit no change signals, so they never come back as user actions.
    const QSignalBlocker block(w);
    // Only a positive size places the widget. With no size, labels, check boxes and radio buttons
    // size to their text; other widgets keep their place.
    if (c->Width() > 0 && c->Height() > 0) {
        int width = c->Width();
        // Labels size themselves to their caption, so a longer text is never cut.
        if (qobject_cast<QLabel*>(w)) width = std::max(width, w->sizeHint().width());
        w->setGeometry(c->Left(), c->Top(), width, c->Height());
    } else if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        w->adjustSize();
        // A place of 0,0 counts as unset and is not applied.
        if (c->Left() || c->Top()) w->move(c->Left(), c->Top());
    }
    w->setVisible(c->Visible());
    w->setEnabled(c->Enabled());
    w->setToolTip(TipOf(c));
    // View widgets sync their own contents; the shared part above still applies to them.
    if (SyncViewWidget(c, w)) return;

    // Used below to show an edit's whole-text selection only while it has the focus.
    const bool focused = form_.FocusedControl() == c;
    if (auto* lookup = dynamic_cast<TDBLookupComboBox*>(c)) {
        auto* combo = static_cast<ModelCombo*>(w);
        auto at = std::find(combo->keys.begin(), combo->keys.end(), lookup->KeyValue());
        // Rows are read again for a key they lack (the data may have changed), once per key,
        // so a key that is nowhere does not read the table at every action.
        const bool missing = at == combo->keys.end() && !lookup->KeyValue().empty();
        // Example: a key of "17" that the rows lack reloads once and sets reloadedFor to "17".
        // Later syncs with the same key do not reload. An empty key never counts as missing.
        if (combo->keys.empty() || (missing && combo->reloadedFor != lookup->KeyValue())) {
            combo->reloadedFor = lookup->KeyValue();
            combo->beforeShow();
            at = std::find(combo->keys.begin(), combo->keys.end(), lookup->KeyValue());
        }
        const int index = at == combo->keys.end() ? -1 : static_cast<int>(at - combo->keys.begin());
        if (combo->currentIndex() != index) combo->setCurrentIndex(index);
        // With no matching row, the model's own text shows as the placeholder.
        combo->setPlaceholderText(index < 0 ? Q(lookup->Text()) : QString());
        combo->ShowList(lookup->DroppedDown());
    } else if (auto* list = dynamic_cast<TComboBox*>(c)) {
        auto* combo = static_cast<ModelCombo*>(w);
        QStringList items;
        for (int i = 0; i < list->Items().Count(); ++i) items << Q(list->Items()[i]);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        // Items are replaced only when they differ, so an open list is not reset at every action.
        if (items != shown) {
            combo->clear();
            combo->addItems(items);
        }
        // An ItemIndex of -1 clears the choice.
        if (combo->currentIndex() != list->ItemIndex()) combo->setCurrentIndex(list->ItemIndex());
        if (combo->isEditable() && combo->lineEdit()->text() != Q(list->Text())) combo->lineEdit()->setText(Q(list->Text()));
        combo->ShowList(list->DroppedDown());
    } else if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
        auto* box = static_cast<RadioGroupBox*>(w);
        box->setTitle(Q(group->Caption()));
        const int n = group->Items().Count();
        // Extra buttons go; new ones are added with the index they will keep.
        while (static_cast<int>(box->buttons.size()) > n) {
            box->buttons.back()->deleteLater();
            box->buttons.pop_back();
        }
        while (static_cast<int>(box->buttons.size()) < n) {
            auto* b = new QRadioButton(box);
            b->setAutoExclusive(false);
            b->setFocusPolicy(Qt::NoFocus);
            const int index = static_cast<int>(box->buttons.size());
            DesktopDriver::Impl* host = &host_;
            QObject::connect(b, &QRadioButton::clicked, [host, group, index] {
                host->Dispatch([group, index] { group->SetItemIndex(index); });
            });
            b->show();
            box->buttons.push_back(b);
        }
        // Items fill columns top to bottom. With 5 items and 2 columns there are 3 rows, and item
        // 3 sits in column 1, row 0.
        const int columns = std::max(1, group->Columns());
        const int rows = n == 0 ? 1 : (n + columns - 1) / columns;
        // The first row starts below the group's title.
        const int top = box->fontMetrics().height() + 4;
        const int cellW = std::max(1, (w->width() - 16) / columns);
        // Each cell is at least one text line high.
        const int cellH = std::max(box->fontMetrics().height() + 4, (w->height() - top - 6) / rows);
        for (int i = 0; i < n; ++i) {
            QRadioButton* b = box->buttons[i];
            const QSignalBlocker blockButton(b);
            b->setText(Q(group->Items()[i]));
            b->setChecked(i == group->ItemIndex());
            b->setGeometry(8 + (i / rows) * cellW, top + (i % rows) * cellH, cellW, cellH);
        }
    } else if (auto* calendarView = qobject_cast<QCalendarWidget*>(w)) {
        const text::Date d = text::DecodeDate(static_cast<TMonthCalendar*>(c)->Date());
        const QDate day(d.year, d.month, d.day);
        // The date is set only when it differs, so the shown month is not moved needlessly.
        if (calendarView->selectedDate() != day) {
            const QSignalBlocker block(calendarView);
            calendarView->setSelectedDate(day);
        }
    } else if (auto* groupBox = qobject_cast<QGroupBox*>(w)) {
        groupBox->setTitle(Q(c->Caption()));
    } else if (auto* spinBox = qobject_cast<QSpinBox*>(w)) {
        auto* spin = static_cast<TSpinEdit*>(c);
        // Equal limits mean no limits, so the widest range is used.
        if (spin->MinValue() == spin->MaxValue()) spinBox->setRange(-999999999, 999999999);
        else spinBox->setRange(spin->MinValue(), spin->MaxValue());
        spinBox->setSingleStep(spin->Increment());
        if (spinBox->value() != spin->Value()) spinBox->setValue(spin->Value());
        // A text being typed that is no number yet ("-") is shown as the model has it.
        auto* shown = static_cast<ModelSpin*>(spinBox)->lineEdit();
        if (shown->text() != Q(spin->Text())) shown->setText(Q(spin->Text()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        auto* model = static_cast<TEdit*>(c);
        if (edit->text() != Q(model->Text())) edit->setText(Q(model->Text()));
        // A MaxLength of 0 or less falls back to 32767.
        edit->setMaxLength(model->MaxLength() > 0 ? model->MaxLength() : 32767);
        edit->setReadOnly(model->ReadOnly());
        // The model replaces the whole text on the next key after Enter: shown as a selection.
        if (focused && model->AllSelected()) edit->selectAll();
        else edit->setCursorPosition(static_cast<int>(edit->text().size()));
    } else if (auto* memoEdit = qobject_cast<QPlainTextEdit*>(w)) {
        auto* memo = static_cast<TMemo*>(c);
        // The text is replaced only when it differs; then the cursor goes to the end.
        if (memoEdit->toPlainText() != Q(memo->Text())) {
            memoEdit->setPlainText(Q(memo->Text()));
            memoEdit->moveCursor(QTextCursor::End);
        }
        memoEdit->setReadOnly(memo->ReadOnly());
    } else if (auto* checkBox = qobject_cast<QCheckBox*>(w)) {
        checkBox->setText(Q(c->Caption()));
        checkBox->setChecked(static_cast<TCheckBox*>(c)->Checked());
    } else if (auto* radioButton = qobject_cast<QRadioButton*>(w)) {
        radioButton->setText(Q(c->Caption()));
        radioButton->setChecked(static_cast<TRadioButton*>(c)->Checked());
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
        push->setText(Q(c->Caption()));
        // Only the model's default button is marked.
        push->setDefault(static_cast<TButton*>(c)->Default());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        // The status bar shows SimpleText when set, otherwise its Caption; it gets no accelerator
        // markup.
        if (auto* bar = dynamic_cast<TStatusBar*>(c)) label->setText(Q(bar->SimpleText().empty() ? bar->Caption() : bar->SimpleText()));
        else label->setText(AccelHtml(c->Caption()));
    }
}

// Shows the model's focused control. The window itself takes the focus when there is none or its
// widget is hidden.
void FormWindow::SyncFocus() {
    if (!window_) return;
    TWinControl* focused = form_.FocusedControl();
    QWidget* target = focused ? WidgetOf(focused) : nullptr;
    if (!target || !target->isVisible()) target = window_;
    // A widget counts as focused when the focus sits on its focus proxy, so the focus is not set
    // again.
    if (window_->focusWidget() != target && !(target->focusProxy() && window_->focusWidget() == target->focusProxy()))
        target->setFocus(Qt::OtherFocusReason);
}

}  // namespace vcl::qt
