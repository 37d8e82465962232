/*
 * Shows an introduction page with buttons that open the list screens, and keeps a "do not show
 * again" choice in the Dogdef table. Showing the dialog opens the table and loads the check box;
 * closing it saves the box through edit, setText and post, and done() then closes the table.
 * Saving must come before done(), because the table has to be open for it. The page has a fixed
 * size inside a scroll area, and an event filter on the dialog and its widgets sends the page keys
 * to that scroll area.
 */
#include "app/gettingstarted_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/error_box.h"
#include "ui/named.h"
#include "data/data_module.h"

namespace tobrin {
namespace {

// One button of the page. The constructor looks up opens in the opener table, so it must match a
// key there exactly.
struct ListButton {
  const char* name;
  const char* label;
  const char* opens;  // form name of the screen
};

// The order here is the order on the page, filled left to right with two buttons in a row.
constexpr ListButton kButtons[] = {
    {"SpeedButton2", "Acquired List", "acquiredlist_form"},
    {"SpeedButton3", "Status List", "statuslist_form"},
    {"SpeedButton4", "Breed List", "breedlist_form"},
    {"SpeedButton6", "Dog List", "doglist_form"},
    {"SpeedButton8", "Vendor List", "vendorlist_form"},
    {"SpeedButton1", "Vet or Clinic List", "vetlist_form"},
    {"SpeedButton5", "Business Header", "header_form"},
};

constexpr int kScrollUnit = 8;  // pixels; Page Down and Page Up move two of them
constexpr int kPageWidth = 560;
constexpr int kTitleBarAllowance = 48;  // the window manager's frame around the fixed window

const char* const kExplanation =
    "Before you enter your kennel records, build the lists that the other screens pick from.\n\n"
    "Start with the Dog List: enter every dog once, by its full registered name with titles. "
    "Include the ancestors your pedigrees will need, not only the dogs you keep, and do not enter "
    "puppies there. From then on every screen lets you pick a dog from this list instead of "
    "typing the name again, so a name is always spelt the same way and pedigrees can follow it.\n\n"
    "Then fill the lookup lists: the ways you acquired your dogs, their statuses, the breeds, "
    "your vendors and your vets or clinics. The register screens offer these in drop-down lists.\n\n"
    "Finally enter your Business Header: the kennel name and owner printed at the top of "
    "every pedigree.\n\n"
    "Use the buttons below to open each list now. You can reach all of them later from the "
    "main menu as well.";

// Makes the memo tall enough for its whole text at the given outer width, so it needs no
// scrolling of its own.
void fitToText(QPlainTextEdit* memo, int width) {
  const int margin = static_cast<int>(memo->document()->documentMargin());
  // Width left for the text once frame and document margin are taken off both sides. With a width
  // of 538, a frame of 1 and a margin of 4 it is 538 - 2 - 8 = 528.
  const int inner = width - 2 * memo->frameWidth() - 2 * margin;
  const QFontMetrics metrics(memo->font());
  // The rectangle is 1 << 20 pixels high so that only its width limits the text; the height that
  // comes back is that of the wrapped lines.
  const int textHeight = metrics.boundingRect(QRect(0, 0, inner, 1 << 20), Qt::TextWordWrap, memo->toPlainText()).height();
  // Puts back the margins and frame taken off above and adds one spare line, so a small difference
  // between this measure and the memo's own wrapping does not cut off the end.
  memo->setFixedHeight(textHeight + metrics.lineSpacing() + 2 * margin + 2 * memo->frameWidth());
}

}  // namespace

Tgettingstarted_form::Tgettingstarted_form(DataModule1& data, const ScreenOpeners& openers, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), data_(data) {
  setObjectName(QStringLiteral("gettingstarted_form"));
  setWindowTitle(QStringLiteral("Getting Started"));

  auto* page = new QWidget;
  auto* thanks = named(new QLabel(QStringLiteral("THANK YOU FOR TRYING Tobrin"), page), "thankslabel",
                       QStringLiteral("THANK YOU FOR TRYING Tobrin"));
  auto* title = named(new QLabel(QStringLiteral("GETTING  STARTED"), page), "gettingstartedlabel",
                      QStringLiteral("GETTING  STARTED"));
  for (QLabel* label : {thanks, title}) {
    QFont font = label->font();
    font.setPointSize(font.pointSize() + 5);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
  }
  auto* memo = named(new QPlainTextEdit(QString::fromLatin1(kExplanation), page), "Memo1",
                     QStringLiteral("Getting started explanation"));
  memo->setReadOnly(true);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* buttons = new QGridLayout;
  int row = 0;
  for (const ListButton& spec : kButtons) {
    const QString label = QString::fromLatin1(spec.label);
    auto* button = named(new QToolButton(page), spec.name, label);
    button->setIcon(QIcon(QStringLiteral(":/icons/book.png")));
    const auto found = openers.find(QString::fromLatin1(spec.opens));
    // A button whose screen has no opener stays visible but disabled, and nothing is connected to
    // it.
    button->setEnabled(found != openers.end());
    if (found != openers.end()) connect(button, &QToolButton::clicked, this, found->second);
    auto* text = new QLabel(label, page);
    text->setObjectName(QString::fromLatin1(spec.name) + QStringLiteral("label"));
    text->setBuddy(button);
    // Each button takes two grid columns, one for itself and one for its label. The fourth button
    // has row 3, so it goes to grid row 1, columns 2 and 3.
    buttons->addWidget(button, row / 2, (row % 2) * 2);
    buttons->addWidget(text, row / 2, (row % 2) * 2 + 1);
    ++row;
  }

  DBCheckBox1 = named(new QCheckBox(QStringLiteral("Do Not Show this Dialog screen again"), page), "DBCheckBox1",
                      QStringLiteral("Do Not Show this Dialog screen again"));
  auto* closebtn = named(new QPushButton(QStringLiteral("Close"), page), "closebtn", QStringLiteral("Close"));
  connect(closebtn, &QPushButton::clicked, this, &Tgettingstarted_form::closebtnClick);

  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addWidget(thanks);
  pageLayout->addWidget(title);
  pageLayout->addWidget(memo);
  pageLayout->addLayout(buttons);
  pageLayout->addWidget(DBCheckBox1);
  pageLayout->addWidget(closebtn, 0, Qt::AlignHCenter);
  // The memo's height must be set before the next line, because the page's size hint includes it.
  fitToText(memo, kPageWidth - pageLayout->contentsMargins().left() - pageLayout->contentsMargins().right());
  page->setFixedSize(kPageWidth, pageLayout->sizeHint().height());

  // The whole page shows at once; the scroll box only matters on a screen too low for it.
  scrollbox = named(new QScrollArea(this), "scrollbox", QStringLiteral("Getting started page"));
  // The scroll area takes ownership of the page, which was created without a parent. The page
  // already has its layout and final size here.
  scrollbox->setWidget(page);
  scrollbox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scrollbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollbox->verticalScrollBar()->setSingleStep(kScrollUnit);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollbox);
  const int frame = 2 * scrollbox->frameWidth();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Largest height the window may take. With 768 pixels available, room is 720: a page of 800 with
  // its frame is cut to 720 and scrolls, while one of 600 keeps its height. Without a known screen
  // the page gets its full height.
  const int room = screen ? screen->availableGeometry().height() - kTitleBarAllowance : page->height() + frame;
  // The vertical bar's width is reserved even when the bar is hidden, so its appearance cannot
  // cover the page; there is no horizontal bar to reach a covered part.
  setFixedSize(kPageWidth + scrollbox->verticalScrollBar()->sizeHint().width() + frame,
               std::min(page->height() + frame, room));

  // The page keys scroll the screen whichever control has the focus (the memo would take them).
  installEventFilter(this);
  // This has to come after all widgets are built, since findChildren() sees only those that exist
  // now. A control added later needs its own filter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void Tgettingstarted_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimized window is
  // restored. Skipping them keeps a tick that is not saved yet from being overwritten.
  if (!event->spontaneous()) FormActivate();
}

void Tgettingstarted_form::FormActivate() {
  // On failure dogdefOpen_ stays false, so done() will not close a table this dialog did not open.
  if (failed(data_.Dogdef.open(), this)) return;
  dogdefOpen_ = true;
  const std::string start = data_.Dogdef.text("START");
  // Any value other than "n" or "y" leaves the check box as it is.
  if (start == "n") DBCheckBox1->setChecked(true);
  if (start == "y") DBCheckBox1->setChecked(false);
}

void Tgettingstarted_form::closebtnClick() {
  // If saving fails the dialog stays open after the error box, and the user can try again or leave
  // with Escape.
  if (saveCheckBox()) accept();
}

bool Tgettingstarted_form::saveCheckBox() {
  Table& dogdef = data_.Dogdef;
  // The three steps depend on each other: the record must be in edit mode before the field is set,
  // and post() writes it. The first failure is shown and skips the rest.
  if (failed(dogdef.edit(), this)) return false;
  if (failed(dogdef.setText("START", DBCheckBox1->isChecked() ? "n" : "y"), this)) return false;
  return !failed(dogdef.post(), this);
}

void Tgettingstarted_form::reject() {
  // A choice that cannot be saved has been reported; the user still goes on to the menu.
  saveCheckBox();
  // Ends as accepted and not as rejected, so the caller sees the same result as after Close.
  accept();
}

void Tgettingstarted_form::done(int result) {
  // accept() ends here too, which makes this the one place that closes the table. Clearing the
  // flag prevents a second close if done() runs again before the next showing.
  if (dogdefOpen_) data_.Dogdef.close();
  dogdefOpen_ = false;
  QDialog::done(result);
}

bool Tgettingstarted_form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
      QScrollBar* bar = scrollbox->verticalScrollBar();
      // Moves two steps of 8, so 16 pixels for each key press. The scroll bar keeps the value
      // within its range at both ends.
      bar->setValue(bar->value() + (key == Qt::Key_PageDown ? 2 : -2) * bar->singleStep());
      // Returning true stops the event here, so the control with the focus never sees the key.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tobrin
