// SPDX-License-Identifier: MIT
// Veltrane: controls as data.
#include "ui/toolkit/controls.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/toolkit/combobox.h"
#include "ui/toolkit/field.h"

namespace veltrane::toolkit {

namespace {

// A picture at its own size from the top-left corner of the box, clipped to
// the inside of the border; never scaled or centred. Where the device has
// more than one pixel to the logical pixel, the picture's "@2x" twin (twice
// the pixels, same logical size) is drawn instead, so that it stays sharp.
class PictureBox : public QFrame {
 public:
  PictureBox(QWidget* parent, const QString& resource)
      : QFrame(parent), resource_(resource), picture_(resource) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    bool sharp = false;
    if (painter.device()->devicePixelRatioF() > 1) {
      // Decoded the first time it is needed: most screens never need it.
      if (!sharpPictureLoaded_) {
        sharpPicture_ = HighResolutionTwin(resource_);
        sharpPictureLoaded_ = true;
      }
      sharp = !sharpPicture_.isNull();
    }
    painter.drawPixmap(contentsRect().topLeft(), sharp ? sharpPicture_ : picture_);
  }

 private:
  // "banner.jpg" -> "banner@2x.jpg", if there is one.
  static QPixmap HighResolutionTwin(QString resource) {
    const qsizetype dot = resource.lastIndexOf(u'.');
    resource.insert(dot >= 0 ? dot : resource.size(), QStringLiteral("@2x"));
    QPixmap twin;
    if (QFile::exists(resource) && twin.load(resource)) {
      twin.setDevicePixelRatio(2);
    }
    return twin;
  }

  QString resource_;
  QPixmap picture_;
  QPixmap sharpPicture_;
  bool sharpPictureLoaded_ = false;
};

// Keeps a status bar on the bottom edge of its parent at the full width.
class BottomEdgeAnchor : public QObject {
 public:
  BottomEdgeAnchor(QWidget& parent, QWidget& bar) : QObject(&parent), bar_(&bar) {
    parent.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && bar_ != nullptr) {
      const QWidget* parent = static_cast<QWidget*>(watched);
      const int height = bar_->height();
      bar_->setGeometry(0, parent->height() - height, parent->width(), height);
    }
    return false;
  }

 private:
  QPointer<QWidget> bar_;
};

// Swallows wheel events of a widget that does not have the focus.
class WheelOnlyWithFocus : public QObject {
 public:
  explicit WheelOnlyWithFocus(QWidget* widget) : QObject(widget) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus();
  }
};

// A GB2312 face draws the symbols of the character set's first row, such as
// the multiplication sign, in a full-width cell like a Chinese character;
// the Ming face that stands in for "宋体" draws "×" half-width, 4 px across
// and faint at 9 pt. A label showing the sign alone takes it from the Hei
// face, whose sign has the size and strokes of a full-width one, at the
// label's size, and centres its ink in the label's box, which may be smaller
// than a line: the "×" between the size lists stands in a 9 px square.
class FullWidthSignLabel : public QLabel {
 public:
  FullWidthSignLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

  static bool Shows(const QString& caption) { return caption == QString(QChar(0x00D7)); }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QFont sign = font();
    sign.setFamilies(QStringList{QStringLiteral("WenQuanYi Zen Hei")} + sign.families());
    const QRect ink = QFontMetrics(sign).tightBoundingRect(text());
    const QRect box = contentsRect();
    // The ink's top left relative to the pen position (on the baseline).
    const QPoint pen(box.left() + (box.width() - ink.width()) / 2 - ink.left(),
                     box.top() + (box.height() - ink.height()) / 2 - ink.top());
    QPainter painter(this);
    painter.setFont(sign);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(pen, text());
  }
};

// Return and Enter (the keypad's) press the push button that has the focus,
// as they do on Windows, and so on every platform; Space presses it too, as
// in QAbstractButton. Qt itself presses a focused button with Enter only in
// a dialog, by making it the dialog's default button; these windows are no
// dialogs and have no default button, so Enter on any other control presses
// nothing.
class PushButton : public QPushButton {
 public:
  PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

// A button that has the focus when its window opens shows the focus mark,
// as the platform draws it, so that the user sees which button Space
// presses. Qt draws a button's focus mark only once the focus has moved by
// keyboard in its window, and forgets that whenever the window is shown;
// so the window is marked as such each time it is shown with a button
// holding the focus.
class ButtonFocusShown : public QObject {
 public:
  explicit ButtonFocusShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && qobject_cast<QPushButton*>(window->focusWidget()) != nullptr) {
      window->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return false;
  }
};

void ShowFocusOfButton(QWidget& focused) {
  if (qobject_cast<QPushButton*>(&focused) != nullptr) {
    new ButtonFocusShown(focused.window());
  }
}

QWidget* NewControl(QWidget& client, ControlKind kind, const QString& caption) {
  switch (kind) {
    case ControlKind::Label: {
      auto* label = FullWidthSignLabel::Shows(caption) ? new FullWidthSignLabel(caption, &client)
                                                       : new QLabel(caption, &client);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(true);
      return label;
    }
    case ControlKind::TextField: {
      return new Field(Field::Role::TextField, &client);
    }
    case ControlKind::ComboBox: {
      auto* comboBox = new QComboBox(&client);
      // The platform's drop-down button and margins are too wide for the
      // layout's narrow boxes; see CompactComboStyle.
      comboBox->setStyle(CompactComboStyle());
      comboBox->setEditable(true);
      // The edit part takes text as every field does. As setEditable's own
      // edit part, it has the box's palette.
      auto* editPart = new Field(Field::Role::ComboBoxEditPart, comboBox);
      editPart->setPalette(comboBox->palette());
      comboBox->setLineEdit(editPart);
      comboBox->setInsertPolicy(QComboBox::NoInsert);
      // Neither completion nor matching of typed text: only a pick from the
      // list selects an entry. QComboBox selects (and reports as activated)
      // an entry whose text the user typed when editing finishes; cut that
      // path off.
      comboBox->setCompleter(nullptr);
      QObject::disconnect(comboBox->lineEdit(), &QLineEdit::editingFinished, comboBox, nullptr);
      QLineEdit* edit = comboBox->lineEdit();
      // A narrow box shows the start of its text, not the end where the
      // caret would stand.
      QObject::connect(comboBox, &QComboBox::currentIndexChanged, edit,
                       [edit] { edit->setCursorPosition(0); });
      comboBox->setEditText(caption);
      edit->setCursorPosition(0);
      // The wheel steps through the list (a pick, so a Click) only in the box
      // that has the focus; turning it over another box must not change a
      // size behind the user's back, nor take the focus.
      comboBox->setFocusPolicy(Qt::StrongFocus);
      comboBox->installEventFilter(new WheelOnlyWithFocus(comboBox));
      OpenListWithNoEntryUntilPicked(*comboBox);
      KeepListPopupsInStep(*comboBox);
      return comboBox;
    }
    case ControlKind::PushButton: {
      return new PushButton(caption, &client);
    }
    case ControlKind::PictureBox: return new PictureBox(&client, caption);
    case ControlKind::StatusBar: {
      auto* statusBar = new QStatusBar(&client);
      new BottomEdgeAnchor(client, *statusBar);
      return statusBar;
    }
  }
  return nullptr;
}

}  // namespace

QLabel* LabelOf(const QWidget* field) {
  if (field == nullptr || field->parentWidget() == nullptr) {
    return nullptr;
  }
  for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->buddy() == field) {
      return label;
    }
  }
  return nullptr;
}

void AddItem(QComboBox* comboBox, std::string_view entry) {
  const QString editText = comboBox->currentText();
  const int selected = comboBox->currentIndex();
  comboBox->addItem(FromUtf8(entry));
  // Adding to an empty list selects the entry; take that back.
  comboBox->setCurrentIndex(selected);
  comboBox->setEditText(editText);
  comboBox->lineEdit()->setCursorPosition(0);
}

// ---- Making a window's tables -------------------------------------------

namespace detail {

ControlsMaker::ControlsMaker(QWidget& client) : client_(client) {}

void ControlsMaker::Fault(const char* name, const std::string& what) {
  faults_.push_back(std::string(name) + ": " + what);
}

void ControlsMaker::CheckNameIsNew(const char* name) {
  if (std::find(names_.begin(), names_.end(), name) != names_.end()) {
    Fault(name, "more than one control or menu item of this name");
  }
  names_.emplace_back(name);
}

QWidget* ControlsMaker::MakeControl(const ControlParts& row) {
  CheckNameIsNew(row.name);
  QWidget* widget = NewControl(client_, row.kind, QString::fromUtf8(row.caption));
  widget->setObjectName(QString::fromUtf8(row.name));
  widget->setGeometry(ToPixels(row.rect));
  if (row.font.face != nullptr) {
    widget->setFont(MakeFont(row.font));
  }
  if (row.backColor != kSystemColor || row.foreColor != kSystemColor) {
    QPalette palette = widget->palette();
    if (row.backColor != kSystemColor) {
      palette.setColor(widget->backgroundRole(), FromBgr(row.backColor));
    }
    if (row.foreColor != kSystemColor) {
      palette.setColor(widget->foregroundRole(), FromBgr(row.foreColor));
    }
    widget->setPalette(palette);
  }
  controls_.emplace_back(row, widget);
  return widget;
}

QAction* ControlsMaker::MakeMenuItem(const char* name, const char* caption, const char* parent,
                                     bool opensMenu) {
  CheckNameIsNew(name);
  auto* form = qobject_cast<QMainWindow*>(client_.parentWidget());
  if (form == nullptr) {
    Fault(name, "a menu item, but the client area stands in no QMainWindow");
    return new QAction(QString::fromUtf8(caption), &client_);
  }
  QMenuBar* menuBar = form->menuBar();
  menuBar->setNativeMenuBar(false);
  const QString text = QString::fromUtf8(caption);
  QAction* action = nullptr;
  QMenu* parentMenu = nullptr;
  if (parent != nullptr) {
    const auto found = menus_.find(std::string_view(parent));
    if (found != menus_.end()) {
      parentMenu = found->second;
    } else {
      Fault(name, std::string("its parent ") + parent + " is no menu item before it");
    }
  }
  if (opensMenu) {
    QMenu* menu = parentMenu != nullptr ? parentMenu->addMenu(text) : menuBar->addMenu(text);
    menu->setObjectName(QString::fromUtf8(name));
    menus_.emplace(name, menu);
    action = menu->menuAction();
  } else if (parentMenu != nullptr) {
    action = parentMenu->addAction(text);
  } else {
    action = menuBar->addAction(text);
  }
  action->setObjectName(QString::fromUtf8(name));
  return action;
}

std::vector<std::string> ControlsMaker::Finish() {
  std::vector<std::pair<int, QWidget*>> focusChain;
  for (const auto& [row, widget] : controls_) {
    if (widget->focusPolicy() != Qt::NoFocus) {
      focusChain.emplace_back(row.tabIndex, widget);
    }
    QLabel* label = nullptr;
    if (row.label.label != nullptr) {
      const auto named = std::find_if(controls_.begin(), controls_.end(), [&row](const auto& other) {
        return std::string_view(other.first.name) == row.label.label;
      });
      if (named != controls_.end()) {
        label = qobject_cast<QLabel*>(named->second);
      }
      if (label == nullptr) {
        Fault(row.name, std::string("its label ") + row.label.label + " is no label in the window's table");
      } else {
        label->setBuddy(widget);
      }
    }
    if (row.label.accessibleName != nullptr) {
      widget->setAccessibleName(QString::fromUtf8(row.label.accessibleName));
    } else if (label != nullptr) {
      widget->setAccessibleName(label->text());
    }
  }
  std::stable_sort(focusChain.begin(), focusChain.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (std::size_t i = 1; i < focusChain.size(); ++i) {
    QWidget::setTabOrder(focusChain[i - 1].second, focusChain[i].second);
  }
  if (!focusChain.empty()) {
    focusChain.front().second->setFocus(Qt::OtherFocusReason);
    ShowFocusOfButton(*focusChain.front().second);
  }
  return std::move(faults_);
}

void FailBinding(const char* window, const std::vector<std::string>& faults) {
  std::string message = std::string(window) + ": its controls are bound wrongly:";
  for (const std::string& fault : faults) {
    message += "\n  " + fault;
  }
  qFatal("%s", message.c_str());
}

}  // namespace detail

}  // namespace veltrane::toolkit
