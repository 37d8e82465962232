#pragma once
// The help screens: each a fixed window centred on the screen with a heading, a read-only
// text on a coloured background and "Close". One class serves all of them; a screen is told
// apart by its form name ("helpdoglist_form"), which picks its width, frame, extra button and
// text (help_texts.json). The bulk deletion's warning note (help03_form) belongs to that
// screen, in maintenance/.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

namespace tobrin {

class Thelp_form : public QDialog {
  Q_OBJECT

 public:
  // showPreferences opens the preferences dialog (the screens that offer it).
  Thelp_form(const QString& formName, std::function<void()> showPreferences, QWidget* parent = nullptr);

  // The form names of every help screen, in the order they are declared.
  static QStringList formNames();
};

}  // namespace tobrin
