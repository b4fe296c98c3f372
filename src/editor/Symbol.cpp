#include "Symbol.h"

#include <QBoxLayout>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

namespace {

const QColor clRed(255, 0, 0);
constexpr int ImageWidth = 121;
constexpr int ImageHeight = 161;

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

TfrmSymbol::TfrmSymbol(THandlerGuard guard, QWidget* parent)
    : QDialog(parent), Guard(std::move(guard)) {
  setObjectName("frmSymbol");
  setWindowTitle("Прорисовка символа");

  Label1 = new QLabel("Нарисуйте по точкам очередной символ и нажмите кнопку <Далее>:", this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);

  lCode = new QLabel(this);
  lCode->setObjectName("lCode");
  lCode->setWordWrap(true);
  lCode->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont bold = lCode->font();
  bold.setBold(true);
  lCode->setFont(bold);
  // Wide enough for every caption's lines, so that the page keeps its size from
  // one character to the next; longer names wrap.
  const QFontMetrics metrics(bold);
  lCode->setFixedWidth(
      std::max({metrics.horizontalAdvance("Символ: W "), metrics.horizontalAdvance("Код: 255 "),
                metrics.horizontalAdvance("(CP866)")}));

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);

  imageSymbol = new TImage(ImageWidth, ImageHeight, Panel1);
  imageSymbol->setObjectName("imageSymbol");
  imageSymbol->setAccessibleName("Сетка точек символа");
  imageSymbol->setAccessibleDescription(
      "Точки символа: 11 столбцов и 8 строк. Щелчок по точке ставит или снимает её.");
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(24, 24, 24, 24);
  panel->addWidget(imageSymbol);

  bOk = MakeButton(this, "bOk", "Далее >>");
  bExit = MakeButton(this, "bExit", "Выход");
  Button1 = MakeButton(this, "Button1", "<< Назад");
  bOk->setDefault(true);
  setTabOrder(bOk, bExit);
  setTabOrder(bExit, Button1);

  auto* caption = new QVBoxLayout;
  caption->addWidget(lCode);
  caption->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addLayout(caption);
  middle->addSpacing(middle->spacing());
  middle->addWidget(Panel1, 0, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bExit);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(bOk);

  auto* page = new QVBoxLayout(this);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label1);
  page->addWidget(Bevel1);
  page->addLayout(middle);
  page->addSpacing(page->spacing());
  page->addLayout(buttons);

  connect(bOk, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(bExit, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(imageSymbol, &TImage::MouseUp, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
            RunHandler(Guard, [&] { imageSymbolMouseUp(button, shift, x, y); });
          });
}

// Esc and the close box both end the page as Exit does.
void TfrmSymbol::reject() { done(mrCancel); }

void TfrmSymbol::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each character starts with Next focused, so that Enter moves on; a late
  // window activation must not leave the focus on Exit.
  bOk->setFocus(Qt::OtherFocusReason);
}

QColor TfrmSymbol::WindowColor() const { return palette().color(QPalette::Base); }

void TfrmSymbol::SetCurrSymbol(TESymbol& symbol) {
  CurrSymbol = &symbol;
  TCanvas& canvas = imageSymbol->Canvas();
  canvas.BrushColor = WindowColor();
  canvas.Rectangle(0, 0, ImageWidth, ImageHeight);
  DrawDots();
  DrawGrid();
  imageSymbol->update();
}

void TfrmSymbol::DrawDots() {
  for (int c = 1; c <= TESymbol::ColCount; ++c) {
    for (int r = 1; r <= TESymbol::RowCount; ++r) {
      if (CurrSymbol->Dots[c - 1][r - 1] == 1) PaintDot(c, r, clRed);
    }
  }
}

void TfrmSymbol::DrawGrid() {
  TCanvas& canvas = imageSymbol->Canvas();
  canvas.PenColor = clRed;
  canvas.BrushColor = WindowColor();
  for (int x = 0; x <= 120; x += 20) {
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, 160);
  }
  for (int y = 0; y <= 160; y += 20) {
    canvas.MoveTo(0, y);
    canvas.LineTo(120, y);
  }
}

void TfrmSymbol::PaintDot(int col, int row, const QColor& color) {
  TCanvas& canvas = imageSymbol->Canvas();
  canvas.PenColor = color;
  canvas.BrushColor = color;
  canvas.Ellipse(10 * col - 10, 160 - 20 * row, 10 * col + 10, 180 - 20 * row);
}

std::optional<std::pair<int, int>> TfrmSymbol::PointToCell(int x, int y) {
  // A release outside the picture (the button went down inside it) or on its
  // bottom pixel row names no dot.
  if (x < 0 || x >= ImageWidth || y < 0 || y >= ImageHeight) return std::nullopt;
  const int col = std::min((x - 5) / 10 + 1, TESymbol::ColCount);
  const int row = 9 - (y / 20 + 1);
  if (row < 1) return std::nullopt;
  return std::make_pair(col, row);
}

bool TfrmSymbol::ToggleDot(int col, int row) {
  std::uint8_t& cell = CurrSymbol->Dots[col - 1][row - 1];
  cell = cell == 1 ? 0 : 1;
  return cell == 1;
}

void TfrmSymbol::imageSymbolMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  if (CurrSymbol == nullptr) return;
  const auto cell = PointToCell(x, y);
  if (!cell) return;
  const auto [c, r] = *cell;
  PaintDot(c, r, ToggleDot(c, r) ? clRed : WindowColor());
  // Neighbouring columns overlap this circle by half: put them back whole.
  for (int n : {c - 1, c + 1}) {
    if (n >= 1 && n <= TESymbol::ColCount && CurrSymbol->Dots[n - 1][r - 1] == 1) {
      PaintDot(n, r, clRed);
    }
  }
  DrawGrid();
  imageSymbol->update(QRect(10 * c - 20, 160 - 20 * r, 40, 20).intersected(imageSymbol->rect()));
}
