#pragma once
// MemoBox: a grid's memo cell opened in a window of its own. Editable, it returns the text
// on OK and nothing on Cancel; read-only, it only shows the text.

#include <optional>

#include <QDialog>

class QPlainTextEdit;

namespace tobrin {

class MemoBox : public QDialog {
  Q_OBJECT
 public:
  MemoBox(const QString& title, const QString& text, bool editable, QWidget* parent = nullptr);
  QPlainTextEdit* editor() const { return editor_; }
  QString text() const;

  // Shows the box modally; the new text when the user changed it and pressed OK.
  static std::optional<QString> edit(const QString& title, const QString& text, bool editable, QWidget* parent);

 private:
  QPlainTextEdit* editor_;
};

}  // namespace tobrin
