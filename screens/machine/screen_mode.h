#pragma once
// The modes of a record screen and the states a button or a control is usable in, as types:
// a misspelt mode or edit kind does not compile, where a misspelt text would silently
// disable a button or a rule.

#include <initializer_list>
#include <string_view>
#include <vector>

#include <QString>

namespace tobrin {

enum class Mode { Browse, Add, Edit };

// The mode as the status bar shows it.
inline QString modeText(Mode mode) {
  switch (mode) {
    case Mode::Browse: return QStringLiteral("Browse");
    case Mode::Add: return QStringLiteral("Add");
    case Mode::Edit: return QStringLiteral("Edit");
  }
  return {};
}

// The kind of edit under way, on a screen that edits a record in more than one way (the
// expense ledger edits its descriptions or its amounts). Such a screen names its kinds once,
// as constants; the text is what the status bar's {editmode} shows. Empty: no kind, as in
// Browse and Add mode and on every screen with one way of editing.
class EditKind {
 public:
  constexpr EditKind() = default;
  constexpr explicit EditKind(std::string_view text) : text_(text) {}

  bool empty() const { return text_.empty(); }
  QString text() const { return QString::fromUtf8(text_.data(), qsizetype(text_.size())); }
  friend constexpr bool operator==(EditKind, EditKind) = default;

 private:
  std::string_view text_;
};

// A mode, or a mode with one edit kind. Converts from a bare mode, so a list of states
// reads {Mode::Add, Mode::Edit}.
struct ScreenState {
  constexpr ScreenState(Mode mode) : mode(mode) {}  // NOLINT(google-explicit-constructor)
  constexpr ScreenState(Mode mode, EditKind kind) : mode(mode), kind(kind) {}

  Mode mode;
  EditKind kind;  // empty: any edit kind of the mode
};

// The states in which a button or a control is usable.
class States {
 public:
  States() = default;
  States(std::initializer_list<ScreenState> states) : states_(states) {}

  bool empty() const { return states_.empty(); }
  // A state without an edit kind holds whatever the edit kind.
  bool contains(Mode mode, EditKind kind) const {
    for (const ScreenState& state : states_)
      if (state.mode == mode && (state.kind.empty() || state.kind == kind)) return true;
    return false;
  }

 private:
  std::vector<ScreenState> states_;
};

}  // namespace tobrin
