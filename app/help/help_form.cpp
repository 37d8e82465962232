/*
 * Builds any of the help windows from two sources joined by the form name: the kScreens table
 * gives the window's shape and optional button, and helpText() gives its words. The constructor
 * looks up both, lays out heading, text and optional caption grid on a coloured panel, adds the
 * buttons below, and fixes the size last. formNames() lists the same table, and the application
 * shell makes one opener for each name in it.
 */
#include "app/help/help_form.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/help/help_texts.h"
#include "ui/named.h"

namespace tobrin {
namespace {

// One help window's shape. The form name is the key, so it must be unique in kScreens and must
// also be known to helpText().
struct HelpScreen {
  const char* form;
  int width;
  // True gives the window a title and a close box; false makes it frameless, so it is left through
  // its Close button or Escape.
  bool titleBar;
  const char* preferenceButton;  // caption of the button that opens the preferences; "" for none
};

constexpr int kStandardWidth = 427;

// formNames() returns the names in this order. A row added here gets its opener in the shell
// without a change there.
constexpr HelpScreen kScreens[] = {
    {"helpacquire_form", kStandardWidth, false, ""},
    {"helpaddphoto_form", kStandardWidth, false, ""},
    {"helpaddrecord_form", kStandardWidth, false, ""},
    {"helpeditrecord_form", kStandardWidth, false, ""},
    {"helpdeleterecord_form", kStandardWidth, false, ""},
    {"helpbreed_form", kStandardWidth, false, ""},
    {"helpspending_form", kStandardWidth, false, ""},
    {"helpstatus_form", kStandardWidth, false, ""},
    {"helpdoglist_form", kStandardWidth, false, "Take me to the Preference Dialog Box"},
    {"helptoolbar_form", 522, true, "Show me the Preference Dialog Box"},
    {"helpstatusbar_form", 502, false, "Show me the Preference Dialog Box"},
    {"helpped_form", kStandardWidth, false, ""},
    {"helppeddiag_form", kStandardWidth, false, ""},
    {"helpmating_form", kStandardWidth, false, ""},
    {"helpmates_form", kStandardWidth, false, ""},
    {"helpkinship_form", kStandardWidth, false, ""},
    {"helppup_form", kStandardWidth, false, ""},
    {"helpseasons_form", kStandardWidth, false, ""},
    {"helpwaiting_form", kStandardWidth, false, ""},
    {"helpcalendar_form", kStandardWidth, false, ""},
};

const HelpScreen& screenOf(const QString& formName) {
  for (const HelpScreen& screen : kScreens)
    if (formName == QLatin1String(screen.form)) return screen;
  // qFatal() ends the program and does not return, so no value is needed after it. Callers must
  // pass one of formNames().
  qFatal("no help screen is called %s", qPrintable(formName));
}

const QColor kPaper(255, 255, 204);  // the pale yellow the help texts stand on

}  // namespace

QStringList Thelp_form::formNames() {
  QStringList names;
  for (const HelpScreen& screen : kScreens) names << QString::fromLatin1(screen.form);
  return names;
}

Thelp_form::Thelp_form(const QString& formName, std::function<void()> showPreferences, QWidget* parent)
    : QDialog(parent) {
  const HelpScreen& screen = screenOf(formName);
  const HelpText& words = helpText(formName);
  // Replaces the flags QDialog chose. It is done before the window is shown, because changing the
  // flags of a visible window hides it.
  setWindowFlags(screen.titleBar ? Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint
                                 : Qt::Dialog | Qt::FramelessWindowHint);
  setObjectName(formName);
  setWindowTitle(words.heading);

  auto* paper = named(new QFrame(this), "helppanel", words.heading);
  paper->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without this a child widget does not paint its own background, and the paper colour set below
  // would not show.
  paper->setAutoFillBackground(true);
  QPalette palette = paper->palette();
  palette.setColor(QPalette::Window, kPaper);
  palette.setColor(QPalette::WindowText, Qt::black);
  paper->setPalette(palette);
  auto* heading = named(new QLabel(words.heading, paper), "heading", words.heading);
  QFont bold = heading->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 3);
  heading->setFont(bold);
  heading->setWordWrap(true);
  auto* text = named(new QLabel(words.text, paper), "helptext", words.heading);
  text->setWordWrap(true);
  text->setTextFormat(Qt::PlainText);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* paperLayout = new QVBoxLayout(paper);
  paperLayout->addWidget(heading);
  paperLayout->addWidget(text);
  // The caption grid is built only for texts that bring labels, so the others get no empty space
  // below the text.
  if (!words.labels.isEmpty()) {
    auto* labels = new QGridLayout;
    int index = 0;
    for (const QString& caption : words.labels) {
      auto* label = new QLabel(caption, paper);
      // index is raised here, before the grid position is worked out from index - 1. The fourth
      // caption is named panellabel4 and goes to row 1, column 0.
      label->setObjectName(QStringLiteral("panellabel%1").arg(++index));
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignCenter);
      labels->addWidget(label, (index - 1) / 3, (index - 1) % 3);
    }
    paperLayout->addLayout(labels);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // Reads the caption's first character, so preferenceButton must never be a null pointer.
  if (*screen.preferenceButton) {
    const QString caption = QString::fromLatin1(screen.preferenceButton);
    auto* preferences = named(new QPushButton(caption, this), "preferencebtn", caption);
    // The lambda keeps its own copy of showPreferences, because the constructor's parameter is
    // gone when the button is clicked.
    connect(preferences, &QPushButton::clicked, this, [showPreferences] { showPreferences(); });
    buttons->addWidget(preferences);
  }
  auto* closebtn = named(new QPushButton(QStringLiteral("Close"), this), "closebtn", QStringLiteral("Close"));
  // As the default button it is also pressed by Enter.
  closebtn->setDefault(true);
  connect(closebtn, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(closebtn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(paper);
  layout->addLayout(buttons);
  setFixedWidth(screen.width);
  // Wrapped text gets taller as the window gets narrower, so the height is asked for this exact
  // width, and only once all widgets are in the layout.
  setFixedHeight(layout->heightForWidth(screen.width));
}

}  // namespace tobrin
