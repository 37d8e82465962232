/*
 * Shows the working pedigree record as a chart in which a single slot number settles everything
 * about a box. Slot s has its sire in slot 2s+1 and its dam in 2s+2, and the same s gives the
 * field, the rectangle and the name DBEdit(s+1). The FieldBinder ties the boxes to Peds and
 * showEvent loads them, so the record must be filled before the dialog is shown. Printing is left
 * to the callback given at construction, which receives only a number of generations.
 */
#include "screens/pedigree/previewpedigree_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/pedigree/pedigree_tree.h"
#include "screens/machine/enter_moves_on.h"
#include "screens/machine/field_binder.h"
#include "ui/message_box.h"
#include "ui/named.h"

namespace tobrin {
namespace {

// The chart's geometry, in pixels: the last column holds sixteen boxes one row apart, and
// every other box sits midway between its sire and its dam.
constexpr int kChartWidth = 1560;  // the horizontal scroll bar's range
// The step exceeds the box width by 25 pixels, the gap in which the connecting lines are drawn;
// likewise the row step leaves 8 pixels between boxes.
constexpr int kColumnStep = 305;
constexpr int kMargin = 16;
constexpr int kBoxWidth = 280;
constexpr int kBoxHeight = 24;
constexpr int kRowStep = 32;
constexpr int kScrollStep = 200;
constexpr int kSlots = slotCount(kChartGenerations);
// The first slot of the last column, 15 of the 31. Slots below it have both parents on the chart;
// from it on there are none to draw or to ask slotRect for.
constexpr int kLastColumnFirst = slotCount(kChartGenerations - 1);

// Works from the right: the last column is placed by row, and each earlier slot takes the mean of
// its parents' tops. Slots 15 and 16 lie at 16 and 48, so slot 7 lies at 32, and slot 0 comes out
// at 256. The recursion ends because the parents' slot numbers are always higher and reach the
// last column.
QRect slotRect(int slot) {
  if (slot >= kLastColumnFirst)
    return QRect(kMargin + kColumnStep * kChartGenerations, kMargin + (slot - kLastColumnFirst) * kRowStep, kBoxWidth, kBoxHeight);
  const QRect sire = slotRect(2 * slot + 1), dam = slotRect(2 * slot + 2);
  return QRect(kMargin + kColumnStep * generationOf(slot), (sire.top() + dam.top()) / 2, kBoxWidth, kBoxHeight);
}

// The boxes' parent, drawing the lines from each animal to its sire and dam.
class ChartCanvas : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(Qt::darkGray, 1));
    for (int slot = 0; slot < kLastColumnFirst; ++slot) {
      const QRect animal = slotRect(slot), sire = slotRect(2 * slot + 1), dam = slotRect(2 * slot + 2);
      // The elbow is the middle of the gap between two columns. For the subject, the right edge is
      // 295 and its sire's left edge 321, so the vertical line stands at 308. It runs from the
      // sire's centre to the dam's, with a short line from it to each.
      const int elbow = sire.left() - (sire.left() - animal.right()) / 2;
      painter.drawLine(animal.right(), animal.center().y(), elbow, animal.center().y());
      painter.drawLine(elbow, sire.center().y(), elbow, dam.center().y());
      painter.drawLine(elbow, sire.center().y(), sire.left(), sire.center().y());
      painter.drawLine(elbow, dam.center().y(), dam.left(), dam.center().y());
    }
  }
};

// Base is the palette role a line edit uses for its background. Changing a copy of the box's own
// palette leaves its other colours alone.
void paintBox(QLineEdit* box, const QColor& colour) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, colour);
  box->setPalette(palette);
}

}  // namespace

Tpreviewpedigree_form::Tpreviewpedigree_form(DataModule1& data, std::function<void(int)> print, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      data_(data),
      binder_(std::make_unique<FieldBinder>(data, data.Peds, this)) {
  setObjectName("previewpedigree_form");
  setWindowTitle(tr("Pedigree Preview"));
  setAccessibleName(tr("Pedigree preview"));

  // Made without a parent because setWidget below hands it to the scroll area, which then owns it
  // and the boxes on it.
  auto* canvas = new ChartCanvas;
  canvas->setObjectName("chart");
  // The lowest box starts at 496 and its bottom() is 519, so the canvas is 535 pixels high with
  // the margin.
  canvas->setFixedSize(kChartWidth, slotRect(kSlots - 1).bottom() + kMargin);
  std::vector<FieldBinding> boxes;
  for (int slot = 0; slot < kSlots; ++slot) {
    const QString field = QString::fromStdString(slotField(slot));
    // box() finds the widgets again by this name, so the two must keep the same pattern and the
    // same offset of one.
    boxes.push_back({.objectName = QStringLiteral("DBEdit%1").arg(slot + 1),
                     .field = slotField(slot),
                     .kind = ControlKind::Edit,
                     .caption = slot == 0 ? tr("Pedigree of") : field,
                     .geometry = slotRect(slot)});
  }
  binder_->add(boxes, canvas);
  binder_->setEditable(Mode::Edit);
  // A second pass, because box() can find the edits only after the binder has created them.
  for (int slot = 0; slot < kSlots; ++slot) {
    QLineEdit* edit = box(slot);
    edit->setAccessibleName(slot == 0 ? tr("Pedigree of") : QString::fromStdString(slotField(slot)));
    edit->installEventFilter(this);
    paintBox(edit, Qt::white);
  }
  // The ancestors were built from this name and nothing in this dialog rebuilds them, so the name
  // is shown but cannot be typed over.
  box(0)->setReadOnly(true);
  box(0)->setToolTip(QStringLiteral("Enter Name of Pup to Build Pedigree for ..... "));
  paintBox(box(0), Qt::yellow);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("chartscroll");
  scroll_->setWidget(canvas);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->horizontalScrollBar()->setSingleStep(kScrollStep);
  // With the vertical bar switched off, the area must be tall enough for the whole canvas: its
  // height, the horizontal bar and the frame above and below.
  scroll_->setFixedHeight(canvas->height() + scroll_->horizontalScrollBar()->sizeHint().height() + 2 * scroll_->frameWidth());

  coi_ = new QLabel(this);
  coi_->setObjectName("coilabel");
  setValuePurpose(coi_, tr("Coefficient of inbreeding"));
  coi_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  coi_->setWordWrap(true);

  auto* printRow = new QHBoxLayout;
  for (int generations : {3, 4, 5}) {
    auto* button = new QPushButton(tr("Print %1 Generation").arg(generations), this);
    button->setObjectName(QStringLiteral("print%1btn").arg(generations));
    button->setAccessibleName(button->text());
    // In a dialog an auto-default button would answer the Enter key, which here belongs to moving
    // between the boxes.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [print, generations] { print(generations); });
    printRow->addWidget(button);
  }
  printRow->addStretch();

  // Three "Close" buttons under the left, the middle and the right of the chart.
  auto* closeRow = new QHBoxLayout;
  for (int i = 1; i <= 3; ++i) {
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("SpeedButton%1").arg(i));
    close->setAccessibleName(tr("Close"));
    close->setAutoDefault(false);
    // Closing neither posts nor cancels anything: corrections stay in the record buffer for
    // whoever opened the dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    if (i > 1) closeRow->addStretch();
    closeRow->addWidget(close);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_);
  layout->addWidget(coi_);
  layout->addLayout(printRow);
  layout->addLayout(closeRow);

  // Narrower than the chart: the user scrolls to the great-great-grandparents.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  resize(std::min(1000, screen.width() - 40), sizeHint().height());
}

Tpreviewpedigree_form::~Tpreviewpedigree_form() = default;

// Takes slots 0 to 30. The cast relies on every box having been added as ControlKind::Edit.
QLineEdit* Tpreviewpedigree_form::box(int slot) const {
  return static_cast<QLineEdit*>(binder_->widget(QStringLiteral("DBEdit%1").arg(slot + 1)));
}

// The result may be read only when it is ok, so the failure is dealt with first. With no common
// ancestor the coefficient line stands alone.
void Tpreviewpedigree_form::showInbreeding(const Result<Inbreeding>& inbreeding) {
  if (!inbreeding.ok()) {
    setValueText(coi_, tr("No coefficient of inbreeding: %1").arg(QString::fromStdString(inbreeding.message())));
    return;
  }
  QString text = QString::fromStdString(coiLine(*inbreeding));
  if (!inbreeding->common.empty()) {
    QStringList shares;
    // Passing both texts to one arg() call fills the places in a single pass, so a percent sign
    // and digit inside a dog's name are not taken for a place.
    for (const CommonAncestor& a : inbreeding->common)
      shares << QStringLiteral("%1 %2").arg(QString::fromStdString(a.name), QString::fromStdString(shareText(*inbreeding, a)));
    text += tr("\nCommon ancestors: ") + shares.join(QStringLiteral(", "));
  }
  setValueText(coi_, text);
}

void Tpreviewpedigree_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Loaded at each showing because the dialog object is reused while the record changes between
  // showings.
  showFailure(this, binder_->load());
  // Scrolled to the left edge: the subject's own box is in view, its ancestors to the right.
  scroll_->horizontalScrollBar()->setValue(0);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  move(screen.center() - rect().center());
}

// Colouring does not consume the event: focus changes still go on to enterMovesOn and the base
// class. Only an event that enterMovesOn takes is kept from the box.
bool Tpreviewpedigree_form::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) paintBox(edit, Qt::yellow);
  if (event->type() == QEvent::FocusOut) paintBox(edit, Qt::white);
  return enterMovesOn(this, event) || QDialog::eventFilter(watched, event);
}

}  // namespace tobrin
