#pragma once
// The register screens' help notes: a borderless window centred on the desktop, a yellow
// panel with a read-only text and a "Close" button. help01_form speaks of the female
// screens (dam and female), help02_form of the male screens (sire and male); they differ
// only in their text and in whether a right click on the panel shows a pop-up menu.

#include <QDialog>
#include <QStringList>

class QMenu;
class QPlainTextEdit;

namespace tobrin {

struct HelpNoteDefinition {
  QString formName;      // "help01_form"
  QStringList lines;     // the text, line by line, as the user reads it
  QStringList popupMenu;  // entries of the panel's pop-up menu ("" a separator); none: no menu
};

// help01_form and help02_form.
const HelpNoteDefinition& help01_form();
const HelpNoteDefinition& help02_form();

class HelpNote : public QDialog {
  Q_OBJECT
 public:
  explicit HelpNote(const HelpNoteDefinition& definition, QWidget* parent = nullptr);

  QPlainTextEdit* text() const { return text_; }
  QMenu* popupMenu() const { return popup_; }  // null when the note has none

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* text_;
  QMenu* popup_ = nullptr;
};

}  // namespace tobrin
