/*
 * Runs the dog list on the shared record screen: a definition built once per window names the
 * table, buttons, menus, hints and controls, and the base class works from it. What the definition
 * leaves open is finished by hand afterwards, namely the framed photo panel and a note on name
 * length. The photo button opens the image selector and then loads the picture control again.
 */
#include "screens/doglist/doglist_form.h"

#include <QLabel>

#include "data/data_module.h"
#include "data/table.h"
#include "reports/layouts/doglist_report.h"
#include "screens/machine/caption_layout.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/usual_hints.h"
#include "screens/machine/shell.h"

namespace tobrin {
namespace {

// The tool bar is assigned before the help and print menus are filled, because those lines look up
// its buttons by name.
ScreenDefinition doglistDefinition() {
  ScreenDefinition screen = definitionOn("doglist_form", "Doglist", "Dogs", {560, 377, 358});
  screen.findField = "name";
  screen.hints = usualHints({
      {"findbtn", "Find a Specific Record by Cats Name  ..."},
      {"abortbtn", "Remove Record just Added ..."},
      {"photobtn", "Add a Photo to Current Record ..."},
      {"memobtn", "Toggles Comments Field on and off ..."},
      {"helpbtn", {}},
      {"mailbtn", {}},
  });
  screen.toolBar = standardToolBar(
      {{.name = "photobtn", .label = "Photo", .icon = "photo", .usableIn = {Mode::Add, Mode::Edit}}});
  screen.button("helpbtn").menu->entries = {
      {MenuEntry::Action::About, "About"},
      {MenuEntry::Action::Separator},
      {MenuEntry::Action::Open, "Tobrin Help", "tobrinhelpmenu_form"},
      {MenuEntry::Action::Open, "Dog List Help", "helpdoglist_form"},
  };
  screen.button("printbtn").menu->entries = printEntries();
  screen.button("printbtn").menu->entries.push_back({MenuEntry::Action::Separator});
  screen.helpForm = "helpdoglist_form";
  // The layout is a function, so EXAMPLE is read from the preferences passed at each call and not
  // fixed when the screen is built.
  screen.report.layout = [](const Table& preferences) {
    return doglistrpt1_form(QString::fromStdString(preferences.text("EXAMPLE")));
  };
  // A name can be typed into an empty list through Edit, so only Delete needs a record.
  screen.disabledWhenEmpty = {"deletebtn"};
  screen.preferences.statusBarStrict = true;
  screen.soundFollowsPreference = true;
  // The picture has no geometry here because layOut places it inside its panel. The names "image"
  // and "memo" are looked up again below, so a rename must be made in both places.
  screen.controls = {
      labelAt(labelledBox("nameedit", "NAME", ControlKind::Edit, "Name", QRect(16, 28, 420, 22)), QRect(16, 10, 300, 16)),
      bound("memo", "COMMENT", ControlKind::Memo, "Comments", QRect(8, 4, 544, 220)),
      {.objectName = "image",
       .field = "IMAGE",
       .kind = ControlKind::Picture,
       .caption = "Photo",
       .placeholderTable = "Dogdef",
       .placeholderField = "EXAMPLE"},
  };
  screen.fixedTexts = {{"puppynote", "DO NOT enter Puppy Names", QRect(16, 52, 300, 16)}};
  return screen;
}

}  // namespace

// The base class receives the finished definition first; layOut can run only after that, since it
// fetches the picture's widget from the binder.
Tdoglist_form::Tdoglist_form(Shell& shell, QWidget* parent) : RecordScreen(shell, doglistDefinition(), parent) {
  layOut();
}

void Tdoglist_form::layOut() {
  QWidget* area = body();

  auto* imagepanel = new QLabel(area);
  imagepanel->setObjectName("imagepanel");
  imagepanel->setAccessibleName(tr("Photo panel"));
  imagepanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  imagepanel->setGeometry(16, 76, 200, 200);
  QWidget* image = binder().widget("image");
  // Moving to a new parent comes before setting the geometry, which is relative to the parent. The
  // panel's frame and size are already set, so contentsRect gives its 200 by 200 pixels less the
  // frame.
  image->setParent(imagepanel);
  image->setGeometry(imagepanel->contentsRect());

  auto* widthNote = new QLabel(
      "The Name field is 65 characters wide, so the full name of the dog, titles included, "
      "will fit.",
      area);
  widthNote->setObjectName("namewidthnote");
  widthNote->setWordWrap(true);
  widthNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  widthNote->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  widthNote->setMargin(4);
  widthNote->setAccessibleName(widthNote->text());
  widthNote->setGeometry(232, 76, 300, 60);
}

// Enter stays with the memo while the comments are showing. Qt also reports a widget as not
// visible when its parent is hidden, so the answer is true then too.
bool Tdoglist_form::enterMovesFocus() const { return !binder().widget("memo")->isVisible(); }

// Other button names are ignored here and are not passed on to the base class.
void Tdoglist_form::toolButtonClick(const QString& name) {
  if (name == "photobtn") photobtnClick();
}

void Tdoglist_form::photobtnClick() {
  shell().showImageSelector(this);
  // Runs whatever the selector's outcome, so the control shows what the record now holds; a failed
  // load goes to check.
  check(binder().load(*binder().binding("image")));
}

}  // namespace tobrin
