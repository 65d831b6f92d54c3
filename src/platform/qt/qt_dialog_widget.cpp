#include "platform/qt/qt_dialog_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_dialog_controls.h"
#include "platform/qt/qt_image.h"

namespace lg {

namespace {

QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "File&name:" as shown without a mnemonic: "Filename:"; "&&" stands for "&".
QString WithoutMnemonics(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

bool UserFocus(Qt::FocusReason reason) {
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
           reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

bool TakesFocus(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::Check ||
           kind == ControlKind::Radio || kind == ControlKind::Edit || kind == ControlKind::List;
}

Qt::CheckState CheckStateOf(UINT check) {
    if (check == BST_CHECKED) return Qt::Checked;
    if (check == BST_INDETERMINATE) return Qt::PartiallyChecked;
    return Qt::Unchecked;
}

QFrame* Decoration(QWidget* parent, std::uint32_t style) {
    auto* frame = new QFrame(parent);
    if (style & kWhiteRect) {
        frame->setAutoFillBackground(true);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, Qt::white);
        frame->setPalette(palette);
    } else {
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        frame->setLineWidth(1);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, style & kBlackFrame ? Qt::black : Qt::gray);
        frame->setPalette(palette);
    }
    return frame;
}

}  // namespace

DialogUnits DialogUnits::Of(const QFont& font) {
    const QFontMetricsF metrics(font);
    DialogUnits units;
    units.baseX = metrics.horizontalAdvance(
                      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                  52.0;
    units.baseY = std::ceil(metrics.height());
    return units;
}

QRect DialogUnits::toPixels(int x, int y, int cx, int cy) const {
    const int left = static_cast<int>(std::lround(x * baseX / 4));
    const int top = static_cast<int>(std::lround(y * baseY / 8));
    const int right = static_cast<int>(std::lround((x + cx) * baseX / 4));
    const int bottom = static_cast<int>(std::lround((y + cy) * baseY / 8));
    return QRect(left, top, right - left, bottom - top);
}

QtDialogWidget::QtDialogWidget(QtDialogHost& host, DialogSystem& dialogs, HWND handle,
                               const QtDialogHost::ImageSource& images)
    : QDialog(nullptr), host_(host), dialogs_(dialogs), handle_(handle) {
    const DialogState* state = dialogs_.dialog(handle_);
    if (state) build(*state, images);
    qApp->installEventFilter(this);
}

QtDialogWidget::~QtDialogWidget() {
    qApp->removeEventFilter(this);
}

void QtDialogWidget::build(const DialogState& state, const QtDialogHost::ImageSource& images) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (state.dialog.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(Text(dialogs_.windows().GetWindowText(handle_)));
    units_ = DialogUnits::Of(font());
    setFixedSize(units_.toPixels(0, 0, state.dialog.cx, state.dialog.cy).size());

    for (const ControlState& control : state.controls) {
        QWidget* widget = makeControl(control, images);
        const ControlTemplate& t = control.control;
        widget->setGeometry(units_.toPixels(t.x, t.y, t.cx, t.cy));
        widget->setFocusPolicy(!TakesFocus(t.kind)    ? Qt::NoFocus
                               : (t.style & kTabStop) ? Qt::StrongFocus
                                                      : Qt::ClickFocus);
        if (t.id != kNoId) byId_[t.id] = controls_.size();
        controls_.push_back(Control{t.id, t.kind, widget});
    }
    // Frames lie behind the controls they hold.
    for (const Control& control : controls_)
        if (control.kind == ControlKind::Group || control.kind == ControlKind::Static) {
            if (qobject_cast<QFrame*>(control.widget) && !qobject_cast<QLabel*>(control.widget))
                control.widget->lower();
        }
    for (const Control& control : controls_)
        if (control.kind == ControlKind::Group) control.widget->lower();
    linkLabels(state);
    groupRadios(state);
    setTabOrder();
    for (std::size_t i = 0; i < controls_.size(); ++i)
        sync(controls_[i], state.controls[i], 0xFFFFFFFF & ~kDialogSelectAll);
}

QWidget* QtDialogWidget::makeControl(const ControlState& control,
                                     const QtDialogHost::ImageSource& images) {
    const ControlTemplate& t = control.control;
    const int id = t.id;
    switch (t.kind) {
        case ControlKind::Button: {
            auto* button = new QPushButton(this);
            button->setAutoDefault(false);
            button->setDefault((t.style & kDefaultButton) != 0);
            connect(button, &QPushButton::clicked, this,
                    [this, id] { input([id](DialogSystem& d, HWND h) { d.click(h, id); }); });
            return button;
        }
        case ControlKind::Check: {
            auto* box = new ProgramCheckBox(this);
            box->setTristate(true);
            connect(box, &QCheckBox::clicked, this,
                    [this, id] { input([id](DialogSystem& d, HWND h) { d.click(h, id); }); });
            return box;
        }
        case ControlKind::Radio: {
            auto* radio = new ProgramRadioButton(this);
            radio->setAutoExclusive(false);
            connect(radio, &QRadioButton::clicked, this,
                    [this, id] { input([id](DialogSystem& d, HWND h) { d.click(h, id); }); });
            return radio;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(this);
            connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                const std::string typed = text.toUtf8().toStdString();
                input([id, typed](DialogSystem& d, HWND h) { d.typeText(h, id, typed); });
            });
            return edit;
        }
        case ControlKind::List: {
            auto* list = new QListWidget(this);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // The selection, not the current row: a list that takes the focus makes its first
            // entry current without selecting it, and that is no choice of the user's.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, id, list] {
                const QList<QListWidgetItem*> selected = list->selectedItems();
                if (syncing_ || selected.isEmpty()) return;
                const int row = list->row(selected.front());
                input([id, row](DialogSystem& d, HWND h) { d.selectEntry(h, id, row); });
            });
            connect(
                list, &QListWidget::itemDoubleClicked, this,
                [this, id, list](QListWidgetItem* item) {
                    const int row = list->row(item);
                    input([id, row](DialogSystem& d, HWND h) { d.doubleClickEntry(h, id, row); });
                });
            return list;
        }
        case ControlKind::Spinner:
            return new SpinArrows(this, [this, id](unsigned code) {
                input([id, code](DialogSystem& d, HWND h) {
                    d.scroll(h, id, static_cast<UINT>(code));
                });
            });
        case ControlKind::Group:
            return new QGroupBox(this);
        case ControlKind::Icon: {
            auto* label = new QLabel(this);
            if (images) {
                if (std::optional<Image> image = images(t.text)) {
                    label->setPixmap(QPixmap::fromImage(ToQImage(*image)));
                    label->setAlignment(Qt::AlignCenter);
                }
            }
            return label;
        }
        case ControlKind::Static:
            if (t.style & (kWhiteRect | kGreyFrame | kBlackFrame)) return Decoration(this, t.style);
            {
                auto* label = new QLabel(this);
                label->setTextFormat(Qt::PlainText);
                Qt::Alignment alignment = Qt::AlignVCenter;
                alignment |= t.style & kCentred        ? Qt::AlignHCenter
                             : t.style & kRightAligned ? Qt::AlignRight
                                                       : Qt::AlignLeft;
                label->setAlignment(alignment);
                const QRect area = units_.toPixels(0, 0, t.cx, t.cy);
                if (area.height() >= 2 * QFontMetrics(font()).height()) {
                    label->setWordWrap(true);
                    label->setAlignment((alignment & ~Qt::AlignVCenter) | Qt::AlignTop);
                }
                if (t.style & kDarkBox) {
                    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                    label->setAutoFillBackground(true);
                    QPalette palette = label->palette();
                    palette.setColor(QPalette::Window, QColor(64, 64, 64));
                    palette.setColor(QPalette::WindowText, Qt::white);
                    label->setPalette(palette);
                }
                return label;
            }
    }
    return new QWidget(this);
}

// A label's mnemonic moves the focus to the next control that can take it, as on the
// original system; labels without one show their text without the ampersands.
void QtDialogWidget::linkLabels(const DialogState& state) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(controls_[i].widget);
        if (!label || controls_[i].kind != ControlKind::Static) continue;
        if (!Text(state.controls[i].text).contains(QLatin1Char('&'))) continue;
        for (std::size_t next = i + 1; next < controls_.size(); ++next) {
            if (TakesFocus(controls_[next].kind)) {
                label->setBuddy(controls_[next].widget);
                label->setTextFormat(Qt::AutoText);
                break;
            }
        }
    }
}

void QtDialogWidget::setTabOrder() {
    QWidget* previous = nullptr;
    for (const Control& control : controls_) {
        if (control.widget->focusPolicy() != Qt::StrongFocus) continue;
        if (previous) QWidget::setTabOrder(previous, control.widget);
        previous = control.widget;
    }
}

void QtDialogWidget::groupRadios(const DialogState& state) {
    int group = -1;
    bool inGroup = false;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ControlTemplate& t = state.controls[i].control;
        if (t.kind != ControlKind::Radio) {
            inGroup = false;
            continue;
        }
        if (!inGroup || (t.style & kGroupStart)) ++group;
        inGroup = true;
        controls_[i].radioGroup = group;
    }
}

bool QtDialogWidget::canFocus(const Control& control) const {
    return control.widget->focusPolicy() == Qt::StrongFocus && control.widget->isEnabled() &&
           control.widget->isVisibleTo(this);
}

const QtDialogWidget::Control* QtDialogWidget::tabStopOf(const Control& control) const {
    if (control.radioGroup < 0) return &control;
    const Control* first = nullptr;
    for (const Control& other : controls_) {
        if (other.radioGroup != control.radioGroup || !canFocus(other)) continue;
        if (static_cast<QAbstractButton*>(other.widget)->isChecked()) return &other;
        if (!first) first = &other;
    }
    return first ? first : &control;
}

bool QtDialogWidget::focusNextPrevChild(bool next) {
    std::vector<const Control*> stops;
    for (const Control& control : controls_) {
        if (!canFocus(control) || tabStopOf(control) != &control) continue;
        stops.push_back(&control);
    }
    if (stops.empty()) return false;
    const Control* focused = findWidget(focusWidget());
    const Control* at = focused ? tabStopOf(*focused) : nullptr;
    auto here = std::find(stops.begin(), stops.end(), at);
    std::size_t index = 0;
    if (here == stops.end()) {
        index = next ? 0 : stops.size() - 1;
    } else {
        const auto position = static_cast<std::size_t>(here - stops.begin());
        index = next ? (position + 1) % stops.size() : (position + stops.size() - 1) % stops.size();
    }
    stops[index]->widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void QtDialogWidget::arrowInRadioGroup(const Control& from, bool forward) {
    std::vector<const Control*> members;
    for (const Control& control : controls_)
        if (control.radioGroup == from.radioGroup && canFocus(control)) members.push_back(&control);
    auto here = std::find(members.begin(), members.end(), &from);
    if (members.size() < 2 || here == members.end()) return;
    const auto position = static_cast<std::size_t>(here - members.begin());
    const Control* target = members[forward ? (position + 1) % members.size()
                                            : (position + members.size() - 1) % members.size()];
    target->widget->setFocus(Qt::TabFocusReason);
    const int id = target->id;
    input([id](DialogSystem& d, HWND h) { d.click(h, id); });
}

const QtDialogWidget::Control* QtDialogWidget::find(int id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &controls_[found->second];
}

const QtDialogWidget::Control* QtDialogWidget::findWidget(const QObject* widget) const {
    for (const Control& control : controls_)
        if (control.widget == widget) return &control;
    return nullptr;
}

QWidget* QtDialogWidget::controlWidget(int id) const {
    const Control* control = find(id);
    return control ? control->widget : nullptr;
}

void QtDialogWidget::syncControl(int id, std::uint32_t changes) {
    const Control* control = find(id);
    const DialogState* state = dialogs_.dialog(handle_);
    const ControlState* model = state ? state->control(id) : nullptr;
    if (control && model) sync(*control, *model, changes);
}

void QtDialogWidget::sync(const Control& control, const ControlState& model,
                          std::uint32_t changes) {
    syncing_ = true;
    QSignalBlocker blocker(control.widget);
    QWidget* widget = control.widget;
    const QString text = Text(model.text);
    if (changes & kDialogEnabled) widget->setEnabled(model.enabled);
    switch (control.kind) {
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio: {
            auto* button = static_cast<QAbstractButton*>(widget);
            if (changes & kDialogText) button->setText(text);
            if (changes & kDialogCheck) {
                if (auto* box = qobject_cast<QCheckBox*>(widget))
                    box->setCheckState(CheckStateOf(model.check));
                else if (control.kind == ControlKind::Radio)
                    button->setChecked(model.check == BST_CHECKED);
            }
            break;
        }
        case ControlKind::Edit: {
            auto* edit = static_cast<QLineEdit*>(widget);
            if (changes & kDialogLimit)
                edit->setMaxLength(model.limit > 0 ? static_cast<int>(model.limit) : 32767);
            if ((changes & kDialogText) && edit->text() != text) edit->setText(text);
            if (changes & kDialogSelectAll) edit->selectAll();
            break;
        }
        case ControlKind::List: {
            auto* list = static_cast<QListWidget*>(widget);
            if (changes & kDialogEntries) {
                list->clear();
                for (const std::string& entry : model.entries) list->addItem(Text(entry));
            }
            if (changes & (kDialogEntries | kDialogSelection)) {
                if (model.selection >= 0 && model.selection < list->count()) {
                    list->setCurrentRow(model.selection);
                } else {
                    list->clearSelection();
                    list->setCurrentRow(-1);
                }
            }
            break;
        }
        case ControlKind::Group:
            if (changes & kDialogText) static_cast<QGroupBox*>(widget)->setTitle(text);
            break;
        case ControlKind::Static:
            if (auto* label = qobject_cast<QLabel*>(widget); label && (changes & kDialogText)) {
                QString shown = label->buddy() ? text : WithoutMnemonics(text);
                if (model.control.style & kPathEllipsis) {
                    shown = QFontMetrics(label->font())
                                .elidedText(text, Qt::ElideMiddle, label->width() - 2);
                    label->setToolTip(shown == text ? QString() : text);
                }
                label->setText(shown);
            }
            break;
        case ControlKind::Spinner:
        case ControlKind::Icon:
            break;
    }
    syncing_ = false;
}

void QtDialogWidget::input(std::function<void(DialogSystem&, HWND)> what) {
    DialogSystem* dialogs = &dialogs_;
    const HWND handle = handle_;
    host_.deliver([dialogs, handle, what = std::move(what)] { what(*dialogs, handle); });
}

void QtDialogWidget::syncFocus(int id) {
    if (const Control* control = find(id)) {
        if (!control->widget->hasFocus()) control->widget->setFocus(Qt::OtherFocusReason);
    }
}

void QtDialogWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            input([](DialogSystem& d, HWND h) { d.enter(h); });
            return;
        case Qt::Key_Escape:
            input([](DialogSystem& d, HWND h) { d.cancel(h); });
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void QtDialogWidget::closeEvent(QCloseEvent* event) {
    // The caption's close box is Esc; the program ends the dialog.
    event->ignore();
    input([](DialogSystem& d, HWND h) { d.cancel(h); });
}

bool QtDialogWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_F1 && widget && widget->window() == this &&
            !key->isAutoRepeat()) {
            input([](DialogSystem& d, HWND h) { d.keyDown(h, VK_F1); });
            return true;
        }
        const Control* control = findWidget(watched);
        if (control && control->radioGroup >= 0 &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (key->key()) {
                case Qt::Key_Down:
                case Qt::Key_Right:
                    arrowInRadioGroup(*control, true);
                    return true;
                case Qt::Key_Up:
                case Qt::Key_Left:
                    arrowInRadioGroup(*control, false);
                    return true;
                default:
                    break;
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        const Control* control = findWidget(watched);
        if (control && UserFocus(static_cast<QFocusEvent*>(event)->reason())) {
            const int id = control->id;
            input([id](DialogSystem& d, HWND h) { d.focusInput(h, id); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lg
