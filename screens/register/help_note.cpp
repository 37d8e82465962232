/*
 * Builds a note window from a HelpNoteDefinition: the two definition functions supply text and
 * menu entries, and the constructor turns them into a yellow panel with a text, a button and, if
 * entries exist, a pop-up menu. The size is worked out from the text during construction, and
 * showEvent then places the finished window on the primary screen.
 */
#include "screens/register/help_note.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tobrin {

// The note is built on the first call and lives until the program ends, so callers may keep the
// reference.
const HelpNoteDefinition& help01_form() {
  static const HelpNoteDefinition note{
      "help01_form",
      {"   This is the Female Dog Record input screen. You need to fill ",
       "out a female record for every female dog in your dog list. ",
       "   If you intend to use the Pedigree Wizard then you MUST ",
       "select a Sire and Dam in the Sired by and Whelped by section ",
       "of the Female Input screen.",
       "   If you click the right mouse button a pop-up menu will appear ",
       "which will offer you more options.",
       "",
       "TRY IT-- Click the Right Mouse Button now."},
      {"This is a pop-up Menu", "", "Close"},
  };
  return note;
}

const HelpNoteDefinition& help02_form() {
  static const HelpNoteDefinition note{
      "help02_form",
      {"   This is the Male Dog Record input screen. You need to fill ",
       "out a Male record for every male dog in your dog list. ",
       "   If you intend to use the Pedigree Wizard then you MUST ",
       "select a Sire and Dam in the Sired by and Whelped by section ",
       "of the Male Input screen.",
       "   If you click the right mouse button a pop-up menu will appear ",
       "which will offer you more options.",
       "TRY IT -",
       " Click the Right Mouse Button Now."},
      {},
  };
  return note;
}

// The definition is read only here and not kept. Widgets, layouts and menu belong to the dialog
// through their Qt parents.
HelpNote::HelpNote(const HelpNoteDefinition& definition, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(definition.formName);
  setAccessibleName(tr("Help note"));

  auto* panel = new QWidget(this);
  panel->setObjectName("Panel1");
  panel->setAccessibleName(tr("Help note panel"));
  // A plain child widget does not paint its palette background unless told to. The text and the
  // button inherit the palette, hence the Base and Button roles.
  panel->setAutoFillBackground(true);
  QPalette yellow = panel->palette();
  yellow.setColor(QPalette::Window, Qt::yellow);
  yellow.setColor(QPalette::Base, Qt::yellow);
  yellow.setColor(QPalette::Text, Qt::black);
  yellow.setColor(QPalette::Button, Qt::yellow);
  yellow.setColor(QPalette::ButtonText, Qt::black);
  panel->setPalette(yellow);

  text_ = new QPlainTextEdit(panel);
  text_->setObjectName("Memo1");
  text_->setAccessibleName(tr("Help text"));
  text_->setReadOnly(true);
  text_->setFrameStyle(QFrame::NoFrame);
  text_->setPlainText(definition.lines.join('\n'));
  const QFontMetrics metrics(text_->font());
  // With both scroll bars off, the box must hold the whole text. The height allows one spare line:
  // nine lines at a spacing of 15 give 10 * 15 + 12 = 162 pixels.
  int widest = 0;
  for (const QString& line : definition.lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  text_->setMinimumSize(widest + 24, metrics.lineSpacing() * int(definition.lines.size() + 1) + 12);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* close = new QPushButton(tr("Close"), panel);
  close->setObjectName("closebtn");
  close->setAccessibleName(tr("Close"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* column = new QVBoxLayout(panel);
  column->addWidget(text_);
  column->addWidget(close, 0, Qt::AlignHCenter);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  // Without entries popup_ stays null and the text keeps Qt's own context menu.
  if (!definition.popupMenu.isEmpty()) {
    popup_ = new QMenu(this);
    popup_->setObjectName("PopupMenu1");
    for (const QString& entry : definition.popupMenu) {
      if (entry.isEmpty())
        popup_->addSeparator();
      else
        popup_->addAction(entry);
    }
    // The text covers much of the panel and would answer a right click itself, so both widgets are
    // hooked up.
    for (QWidget* w : {panel, static_cast<QWidget*>(text_)}) {
      w->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(w, &QWidget::customContextMenuRequested, this,
              [this, w](const QPoint& at) { popup_->popup(w->mapToGlobal(at)); });
    }
  }
}

// Centres on each show, once the size is known: a 400x300 note on a 1920x1040 area at the origin
// goes to (959 - 199, 519 - 149) = (760, 370).
void HelpNote::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

}  // namespace tobrin
