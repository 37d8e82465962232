/*
 * Builds the help menu from a fixed table of subjects and the map of screen openers handed in by
 * the caller. The constructor does all the work: it walks the table in order and makes each
 * subject a link-like button or a plain label, depending on whether the map holds its form name.
 * Nothing is stored in the class, since each button's connection carries its own copy of the
 * opener.
 */
#include "app/help/tobrinhelpmenu_form.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/named.h"

namespace tobrin {
namespace {

struct Entry {
  const char* name;
  const char* label;
  const char* opens;  // form name; "" for a subject without a screen of its own
};

// Row order is the order on screen, and the first column becomes the widget's object name.
constexpr Entry kEntries[] = {
    {"toolbarlabel", "Toolbar", "helptoolbar_form"},
    {"statusbarlabel", "Status Bar", "helpstatusbar_form"},
    {"addrecordlabel", "Add Record", "helpaddrecord_form"},
    {"editrecordlabel", "Edit Record", "helpeditrecord_form"},
    {"deleterecordlabel", "Delete Record", "helpdeleterecord_form"},
    {"deletealllabel", "Delete All Records", ""},
    {"addphotolabel", "Add a Photo", "helpaddphoto_form"},
    {"backuplabel", "Make Back-up Disk", ""},
    {"restorelabel", "Restore from Back-up", ""},
    {"acquirelabel", "Acquire List", "helpacquire_form"},
    {"statuslabel", "Status List", "helpstatus_form"},
    {"breedlabel", "Breed List", "helpbreed_form"},
    {"vetlabel", "Vet and/or Clinic List", ""},
    {"headerlabel", "Business Header", ""},
    {"doglistlabel", "Dog List", "helpdoglist_form"},
    {"pedigreelabel", "Pedigree Wizard", "helpped_form"},
    {"uninstalllabel", "How to Uninstall Tobrin", "uninstall_form"},
};

}  // namespace

// Repeats the caption of the uninstalllabel row in kEntries. The two strings are separate, so a
// new wording has to go into both.
QString Ttobrinhelpmenu_form::uninstallLabel() { return QStringLiteral("How to Uninstall Tobrin"); }

Ttobrinhelpmenu_form::Ttobrinhelpmenu_form(const ScreenOpeners& openers, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("tobrinhelpmenu_form"));
  setWindowTitle(QStringLiteral("Tobrin Help Menu"));

  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* column = new QVBoxLayout(frame);
  auto* heading = named(new QLabel(QStringLiteral("Tobrin Help Menu"), frame), "headinglabel",
                        QStringLiteral("Tobrin Help Menu"));
  QFont big = heading->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 4);
  heading->setFont(big);
  heading->setAlignment(Qt::AlignCenter);
  column->addWidget(heading);

  for (const Entry& entry : kEntries) {
    const QString label = QString::fromLatin1(entry.label);
    const auto found = openers.find(QString::fromLatin1(entry.opens));
    // The map decides, not the table: a row that names a form also falls back to plain text when
    // the caller supplied no opener for it.
    if (found == openers.end()) {
      auto* plain = named(new QLabel(label, frame), entry.name, label);
      plain->setIndent(6);
      column->addWidget(plain);
      continue;
    }
    auto* link = named(new QPushButton(label, frame), entry.name, label);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // palette(link) takes the colour from the current palette, so the links follow the desktop's
    // colours.
    link->setStyleSheet(QStringLiteral("text-align: left; color: palette(link); text-decoration: underline;"));
    connect(link, &QPushButton::clicked, this, found->second);
    column->addWidget(link);
  }

  auto* closebtn = named(new QPushButton(QStringLiteral("Close"), frame), "closebtn", QStringLiteral("Close"));
  connect(closebtn, &QPushButton::clicked, this, &QDialog::accept);
  column->addSpacing(8);
  column->addWidget(closebtn, 0, Qt::AlignHCenter);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
  // Ties the window to the layout's size hint: it grows with the table and the user cannot resize
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tobrin
