#pragma once
// Drop-downs listing one field of another table, with typing to find: a pick (or a typed
// name, when the user leaves the box) stores the entry, leaves the listed table on it and
// copies the fields the binding names from that record into the main record.

#include <QComboBox>

#include "screens/machine/kinds/bound_control.h"
#include "screens/machine/kinds/not_in_list.h"

class QCompleter;

namespace tobrin {

class LookupList;

// Drop-down over a LookupList. Typing finds entries by their first letters; the drop-down
// and the typed search end in closedUp(row) once Qt has finished the pick: row is the entry
// the user chose, or -1 when the list closed without a choice (Escape, a click away). A text
// typed and left without a pick is reported by typed(). The wheel and the arrow keys never
// step through the entries behind the user's back: the arrows open the list.
class LookupBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
 public:
  explicit LookupBox(QWidget* parent = nullptr);

  void setList(LookupList* list);
  LookupList* list() const { return list_; }
  // Shows the record's value: its entry, or the value marked as not in the list.
  void showValue(const QString& value);
  // The user has typed a text other than the value shown and not stored it yet.
  bool isTyped() const;
  void setReadOnly(bool readOnly);
  bool isReadOnly() const;

  void showPopup() override;
  void hidePopup() override;

 signals:
  void closedUp(int row);
  void typed();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void finishCloseUp();
  void typedTextFinished();
  QCompleter* typingCompleter();

  LookupList* list_ = nullptr;
  QCompleter* completer_ = nullptr;
  NotInListMark mark_;
  QString shown_;
  bool open_ = false;
  int picked_ = -1;
};

class LookupControl : public BoundControl {
 public:
  LookupControl(FieldBinding binding, BindingHost& host, QWidget* parent);

  Status load() override;
  Status store(bool naming) override;
  bool hasTyped() const override;
  bool keepsRefusedText() const override { return false; }
  void setEditable(bool editable) override;
  bool choose(const QString& text) override;

 private:
  LookupBox* box() const { return static_cast<LookupBox*>(widget()); }
  int picked_ = -1;  // the entry being stored, while a pick is stored
};

}  // namespace tobrin
