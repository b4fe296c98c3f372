#include "Symbol.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

namespace {

const QColor clRed(255, 0, 0);
constexpr int ImageWidth = 121;
constexpr int ImageHeight = 161;

QPushButton* MakeButton(QWidget* parent, const QString& text, QRect geometry) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(geometry);
  return button;
}

}  // namespace

TfrmSymbol::TfrmSymbol(THandlerGuard guard, QWidget* parent)
    : QDialog(parent), Guard(std::move(guard)) {
  setObjectName("frmSymbol");
  setWindowTitle("Прорисовка символа");
  setFixedSize(302, 335);

  Label1 = new QLabel("Нарисуйте по точкам очередной символ и нажмите кнопку <Далее>:", this);
  Label1->setGeometry(16, 16, 273, 33);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Bevel1 = new QFrame(this);
  Bevel1->setGeometry(8, 56, 281, 9);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setFrameRect(QRect(0, 0, 281, 2));

  lCode = new QLabel(this);
  lCode->setGeometry(16, 72, 89, 73);
  lCode->setWordWrap(true);
  lCode->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont bold = lCode->font();
  bold.setBold(true);
  lCode->setFont(bold);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(120, 72, 169, 209);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);

  imageSymbol = new TImage(ImageWidth, ImageHeight, Panel1);
  imageSymbol->move(24, 24);

  bOk = MakeButton(this, "Далее >>", QRect(216, 300, 75, 25));
  bExit = MakeButton(this, "Выход", QRect(16, 300, 75, 25));
  Button1 = MakeButton(this, "<< Назад", QRect(128, 300, 75, 25));
  bOk->setDefault(true);
  setTabOrder(bOk, bExit);
  setTabOrder(bExit, Button1);

  Label1->setObjectName("Label1");
  Bevel1->setObjectName("Bevel1");
  lCode->setObjectName("lCode");
  Panel1->setObjectName("Panel1");
  imageSymbol->setObjectName("imageSymbol");
  bOk->setObjectName("bOk");
  bExit->setObjectName("bExit");
  Button1->setObjectName("Button1");

  connect(bOk, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(bExit, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(imageSymbol, &TImage::MouseUp, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
            RunHandler(Guard, [&] { imageSymbolMouseUp(button, shift, x, y); });
          });

  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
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
