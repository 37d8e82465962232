/*
 * Each helper first looks for an interceptor and, if one is set, returns its answer without
 * opening a window; otherwise it runs a modal Qt dialog and reduces the result to a bool or an
 * optional string. The interceptors and the last save folder are kept in function-local statics,
 * shared by all callers for the whole run. The PDF dialog is the general save dialog with its
 * caption, filter and suffix filled in.
 */
#include "ui/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>

namespace tobrin {
namespace {

// Starts as an empty function, which tests as false and so means real boxes; the two below work
// alike.
BoxInterceptor& interceptor() {
  static BoxInterceptor instance;
  return instance;
}

InputInterceptor& inputInterceptor() {
  static InputInterceptor instance;
  return instance;
}

SavePathInterceptor& savePathInterceptor() {
  static SavePathInterceptor instance;
  return instance;
}

// Where the last file saved through askSavePath this run went (PDFs and calendars alike);
// the documents folder before the first.
QString& lastSaveFolder() {
  // The lambda runs once, at the first call. Qt returns an empty string when it cannot determine
  // the documents folder, and the home folder then takes its place.
  static QString folder = [] {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
  }();
  return folder;
}

}  // namespace

void setBoxInterceptor(BoxInterceptor replacement) { interceptor() = std::move(replacement); }
void setInputInterceptor(InputInterceptor replacement) { inputInterceptor() = std::move(replacement); }
void setSavePathInterceptor(SavePathInterceptor replacement) { savePathInterceptor() = std::move(replacement); }

// The result is the reverse of ok(), so a caller can leave its handler when this returns true.
bool showFailure(QWidget* parent, const Status& status) {
  if (status.ok()) return false;
  showBox(parent, BoxKind::Error, QString::fromStdString(status.message()));
  return true;
}

bool showBox(QWidget* parent, BoxKind kind, const QString& text) {
  // The parent is not passed on, and the interceptor's answer is returned as it is for every kind,
  // including those that otherwise give true.
  if (interceptor()) return interceptor()(kind, text);
  const QString title = QApplication::applicationDisplayName();
  switch (kind) {
    case BoxKind::Message: {
      // Built by hand because Qt's static helpers each bring an icon.
      QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
      box.exec();
      return true;
    }
    case BoxKind::Information:
      QMessageBox::information(parent, title, text, QMessageBox::Ok);
      return true;
    case BoxKind::Warning:
      // Yes is the default button, and any outcome other than Yes counts as a refusal.
      return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::Yes) == QMessageBox::Yes;
    case BoxKind::Confirm:
      return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                   QMessageBox::Ok) == QMessageBox::Ok;
    case BoxKind::Error:
      QMessageBox::critical(parent, title, text, QMessageBox::Ok);
      return true;
  }
  // Reached only by a value outside the enumeration, since each kind returns above.
  return false;
}

std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& defaultAnswer,
                               const QString& title) {
  if (inputInterceptor()) return inputInterceptor()(prompt, defaultAnswer);
  // getText returns an empty string on Cancel too, so only this flag tells Cancel from OK on an
  // empty line.
  bool ok = false;
  const QString text = QInputDialog::getText(parent, title.isEmpty() ? QApplication::applicationDisplayName() : title,
                                             prompt, QLineEdit::Normal, defaultAnswer, &ok);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<QString> askPdfPath(QWidget* parent, const QString& suggestedName) {
  return askSavePath(parent, QObject::tr("Save as PDF"), suggestedName, QObject::tr("PDF files (*.pdf)"),
                     QStringLiteral(".pdf"));
}

std::optional<QString> askSavePath(QWidget* parent, const QString& caption, const QString& suggestedName,
                                   const QString& filter, const QString& suffix) {
  // With the folder /home/ann/Documents, "litter" and ".pdf" this proposes
  // /home/ann/Documents/litter.pdf.
  const QString proposed = QDir(lastSaveFolder()).filePath(suggestedName + suffix);
  QString path;
  if (savePathInterceptor()) {
    // A nullopt becomes an empty path, which is also what the dialog returns on Cancel, so one
    // test below serves both.
    path = savePathInterceptor()(proposed).value_or(QString());
  } else {
    path = QFileDialog::getSaveFileName(parent, caption, proposed, filter);
  }
  if (path.isEmpty()) return std::nullopt;
  // "litter" becomes "litter.pdf", "litter.PDF" stays as typed and "litter.txt" becomes
  // "litter.txt.pdf".
  if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
  // Set only once a path was chosen, so cancelling leaves the remembered folder alone.
  lastSaveFolder() = QFileInfo(path).absolutePath();
  return path;
}

}  // namespace tobrin
