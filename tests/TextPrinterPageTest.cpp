/*
 * Drives the text-printer page through its widgets as a user would, and checks the two places
 * where results appear: the page's own texts, and what the fake spooler recorded. The fixture
 * supplies a font file, a glyph file and the spooler. A test scripts the spooler, builds the page
 * over it, waits in Show for the device search to end, fills the fields and calls Create. Create
 * returns the failure message, while success is reported in the status label. Show must come
 * before checks on the device list, since the search finishes after the page appears.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "BitmapDots.h"
#include "FakeSpooler.h"
#include "QueueGlyphs.h"
#include "QueuePpd.h"
#include "TempDir.h"
#include "TextPrinterPage.h"
#include "WizardUi.h"

// "Принтер для текстов…" on Qt's offscreen platform, over a fake print service.

namespace {

// What the page says of a font without ESC 6, as the test's is.
const std::string NoUpperCodes =
    "В шрифте нет команды ESC 6: очередь посылает её сама перед каждым текстом, чтобы заглавные "
    "буквы CP866 (коды 128–159) печатались, а не становились командами принтера.";

class TextPrinterPage : public ::testing::Test {
 protected:
  // Runs after the member initializers, so the folder and both paths already exist when the files
  // are written.
  TextPrinterPage() {
    WriteFileBytes(FontFile, Font);
    WriteFileBytes(GlyphsFile, GlyphsBdf(TableCharacters()));
  }

  // Glyphs from a file, drawn faster than from an installed family.
  void UseGlyphsFile(TfrmTextPrinter& page) {
    Child<QComboBox>(&page, "comboGlyphs")->setCurrentText(QString::fromStdString(GlyphsFile));
  }

  // Shows the page and waits for its list of devices.
  void Show(TfrmTextPrinter& page) {
    // The helper returns void because gtest's ASSERT macros require it. A failed ASSERT ends only
    // this helper, not the calling test.
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The label holds this text while the search runs, so any other text, even an empty one, means
    // it has ended. qWaitFor keeps processing events, for up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Child<QLabel>(&page, "lStatus")->text() != "Поиск устройств…"; }, 10000));
  }
  // Presses "Создать"; returns the failure shown, if any.
  static std::string Create(TfrmTextPrinter& page) {
    // The background work is finished inside the callback, so a message that appears only when
    // that work ends is still caught.
    return MessageShownBy([&] {
             Child<QPushButton>(&page, "bCreate")->click();
             FinishBackgroundWork();
           })
        .toStdString();
  }

  // A download file of codes 65 and 66, as the wizard saves it.
  const std::string Font = Bytes({0x1B, 0x26, 0x00, 0x41, 0x42, 0x04, 0x80}) +
                           std::string(10, '\0') + Bytes({0x64}) + std::string(11, '\0');
  // Must stay above the two paths: members are initialized in declaration order, and both paths
  // are built from it.
  TTempDir Dir;
  std::string FontFile = Dir / "MyFont.fnt";
  std::string GlyphsFile = Dir / "glyphs.bdf";
  TFakeSpooler Spooler;
};

TEST_F(TextPrinterPage, MakesTheQueueOnADeviceOfTheListOrATypedOne) {
  TfrmTextPrinter page(FontFile, Spooler);
  Show(page);
  EXPECT_EQ(MnemonicFaults(&page), std::vector<QString>{});
  EXPECT_EQ(Child<QLineEdit>(&page, "editName")->text(), "MyFont");
  EXPECT_EQ(Child<QLineEdit>(&page, "editFontFile")->text().toStdString(), FontFile);
  // The real devices; not the bare scheme "socket" that the service lists too.
  auto* devices = Child<QComboBox>(&page, "comboDevice");
  ASSERT_EQ(devices->count(), 1);
  // Computes the expected glyph bytes from the same file, independently of the page, for
  // comparison with the PPD that reached the spooler.
  const auto FileGlyphs = [this] { return MakeGlyphBank(*SourceDots(GlyphsFile, {})).Bytes(); };
  EXPECT_EQ(devices->itemText(0), "EPSON LX-300+ USB #1 — usb://EPSON/LX-300+?serial=42");
  // Longer than the field: the device's name shows, and the list shows it whole.
  EXPECT_EQ(devices->lineEdit()->cursorPosition(), 0);
  EXPECT_GE(devices->view()->minimumWidth(),
            devices->fontMetrics().horizontalAdvance(devices->itemText(0)));
  EXPECT_FALSE(devices->lineEdit()->placeholderText().isEmpty());
  EXPECT_EQ(Child<QLabel>(&page, "lStatus")->text(), "");
  // The list item reads "name — URI"; only the URI part counts as the device.
  EXPECT_EQ(page.DeviceUri(), "usb://EPSON/LX-300+?serial=42");
  // Glyphs from DejaVu Sans Mono unless another source is named, as --glyphs-from does.
  EXPECT_EQ(Child<QComboBox>(&page, "comboGlyphs")->currentText(), "DejaVu Sans Mono");
  UseGlyphsFile(page);
  EXPECT_EQ(Child<QComboBox>(&page, "comboPaper")->currentText(), "A4");

  Child<QCheckBox>(&page, "cbDefault")->setChecked(true);
  EXPECT_EQ(Create(page), "");
  // Fatal, because the lines below index the first element.
  ASSERT_EQ(Spooler.PrintQueues.Added.size(), 1u);
  EXPECT_EQ(Spooler.PrintQueues.Added[0].Name, "MyFont");
  EXPECT_EQ(Spooler.PrintQueues.Added[0].DeviceUri, "usb://EPSON/LX-300+?serial=42");
  EXPECT_EQ(Spooler.PrintQueues.Added[0].Ppd, TextQueuePpd(Font, FileGlyphs()));
  EXPECT_EQ(Spooler.PrintQueues.Defaults, std::vector<std::string>{"MyFont"});
  EXPECT_EQ(Child<QLabel>(&page, "lStatus")->text().toStdString(),
            "Создан принтер «MyFont»: тексты на нём печатаются шрифтом " + FontFile +
                ", а символы, которых нет ни в нём, ни в принтере, — глифами из " + GlyphsFile +
                " (устройство usb://EPSON/LX-300+?serial=42). Он выбран принтером по умолчанию. " +
                NoUpperCodes);
  EXPECT_TRUE(page.isVisible());

  // A network printer's address is typed, on a continuous form; the queue of
  // that name is updated.
  const std::pair<QString, std::string> typed[] = {
      {"socket://192.168.1.20:9100", "socket://192.168.1.20:9100/?snmp=false"},
      {" 192.168.1.20 ", "socket://192.168.1.20:9100/?snmp=false"},
      {"printserver:9101", "socket://printserver:9101/?snmp=false"},
  };
  // Cleared so that the updates below leave the one recorded default as it is, which the count
  // after the loop checks.
  Child<QCheckBox>(&page, "cbDefault")->setChecked(false);
  auto* paper = Child<QComboBox>(&page, "comboPaper");
  // Looks the paper up by its PPD name, not its translated label. An unknown name would give index
  // -1 and clear the selection, which the next check would catch.
  paper->setCurrentIndex(paper->findData("FanFoldGerman"));
  EXPECT_EQ(paper->currentText(), "Фальцованная 8,5 x 12 дюймов (72 строки)");
  for (const auto& [address, uri] : typed) {
    devices->setEditText(address);
    EXPECT_EQ(Create(page), "") << uri;
    EXPECT_EQ(Spooler.PrintQueues.Added.back().DeviceUri, uri);
    EXPECT_EQ(Spooler.PrintQueues.Added.back().Ppd,
              TextQueuePpd(Font, FileGlyphs(), "FanFoldGerman"));
    // The name field still holds MyFont, which the first Create made, so each pass is reported as
    // an update. The spooler still gets a new record each time, hence back() above.
    EXPECT_TRUE(Child<QLabel>(&page, "lStatus")->text().startsWith("Принтер «MyFont» обновлён"))
        << Child<QLabel>(&page, "lStatus")->text().toStdString();
  }
  EXPECT_EQ(Spooler.PrintQueues.Defaults.size(), 1u);

  Child<QPushButton>(&page, "bClose")->click();
  EXPECT_FALSE(page.isVisible());
}

TEST_F(TextPrinterPage, SaysWhatToTypeAndLeavesAnotherProgramsQueueAlone) {
  // Both entries are bare schemes without an address, so the page has nothing to offer. They are
  // set before the page exists, so that its search sees them.
  Spooler.PrintQueues.Devices = {{"socket", "AppSocket/HP JetDirect"}, {"ipp", "IPP"}};
  Spooler.PrintQueues.Existing = {{"Laser", "HP LaserJet 4 Plus"}};
  TfrmTextPrinter page(FontFile, Spooler);
  Show(page);
  // No device to offer: the field is empty, its hint shows.
  EXPECT_EQ(Child<QComboBox>(&page, "comboDevice")->count(), 0);
  EXPECT_EQ(page.DeviceUri(), "");
  EXPECT_EQ(Child<QLabel>(&page, "lStatus")->text(),
            "Служба печати не нашла принтеров: введите адрес сетевого принтера.");
  const std::string hint =
      "Укажите адрес сетевого принтера (192.168.1.20 или socket://192.168.1.20:9100) или "
      "устройство из списка lpinfo -v (usb://…).";
  EXPECT_EQ(Create(page), "Не указано устройство принтера. " + hint);
  // A single word without a port is refused, unlike printserver:9101 in the test above.
  Child<QComboBox>(&page, "comboDevice")->setEditText("ipp");
  EXPECT_EQ(Create(page), "«ipp» — не адрес принтера. " + hint);
  EXPECT_TRUE(Spooler.PrintQueues.Added.empty());

  Child<QComboBox>(&page, "comboDevice")->setEditText("192.168.1.20");
  // Differs from the existing queue only in case. The names still match, and the message uses the
  // existing spelling. The device is valid here, so only the name can stop the creation.
  Child<QLineEdit>(&page, "editName")->setText("laser");
  EXPECT_EQ(Create(page),
            "Принтер «Laser» уже есть, и сделан он не программой dotfont (HP LaserJet 4 Plus): "
            "он остаётся как есть. Выберите другое имя.");
  EXPECT_TRUE(Spooler.PrintQueues.Added.empty());
}

TEST_F(TextPrinterPage, FailuresAreShownAndThePageStaysUsable) {
  // FailAt names the calls that fail, and Reasons gives the text each failure reports.
  Spooler.PrintQueues.FailAt = {"Devices"};
  Spooler.PrintQueues.Reasons = {
      {"Devices", "служба печати (localhost) не отвечает"},
      {"AddModify",
       "служба печати не разрешает пользователю anna управлять принтерами. Это могут "
       "члены группы lpadmin"}};
  TfrmTextPrinter page(FontFile, Spooler);
  Show(page);
  UseGlyphsFile(page);
  EXPECT_EQ(Child<QComboBox>(&page, "comboDevice")->count(), 0);
  EXPECT_EQ(Child<QLabel>(&page, "lStatus")->text(),
            "Список устройств не получен: служба печати (localhost) не отвечает");

  Child<QComboBox>(&page, "comboDevice")->setEditText("socket://192.168.1.20:9100");
  // Replaces the earlier set, so listing devices would work again and only making the queue fails.
  Spooler.PrintQueues.FailAt = {"AddModify"};
  EXPECT_EQ(Create(page),
            "Не удалось создать принтер «MyFont»: служба печати не разрешает пользователю anna "
            "управлять принтерами. Это могут члены группы lpadmin");
  // The earlier complaint about the device list is gone, and the new failure is shown only as a
  // message.
  EXPECT_EQ(Child<QLabel>(&page, "lStatus")->text(), "");

  // Glyphs from a family that is not installed: nothing reaches the print service.
  Spooler.PrintQueues.FailAt.clear();
  Child<QComboBox>(&page, "comboGlyphs")->setCurrentText("No Such Family");
  EXPECT_EQ(Create(page), "Шрифт «No Such Family» не установлен");
  // Also shows that the AddModify refused earlier left no record.
  EXPECT_TRUE(Spooler.PrintQueues.Added.empty());
  // Restores a usable glyph source, so that the next failure can come only from the font file.
  UseGlyphsFile(page);

  // Not a font: nothing reaches the print service.
  WriteFileBytes(Dir / "junk.fnt", "\x1B@");
  Child<QLineEdit>(&page, "editFontFile")->setText(QString::fromStdString(Dir / "junk.fnt"));
  const std::string notAFont = Create(page);
  // Only the ending is compared, because the message starts with the temporary file's path.
  EXPECT_TRUE(notAFont.ends_with("не является файлом шрифта: неизвестная команда в байте 0"))
      << notAFont;
  EXPECT_TRUE(Spooler.PrintQueues.Added.empty());

  // The module could not be loaded: the spooler's reason.
  Child<QLineEdit>(&page, "editFontFile")->setText(QString::fromStdString(FontFile));
  Spooler.HasQueues = false;
  Spooler.FailAt = {"List"};
  Spooler.Reasons = {{"List", "Не удалось загрузить модуль печати: нет файла"}};
  // Makes the List failure happen before Create, whose message must carry its reason.
  Spooler.GetPrinterList();
  EXPECT_EQ(Create(page),
            "Не удалось создать принтер «MyFont»: Не удалось загрузить модуль печати: нет файла");
  EXPECT_TRUE(page.isVisible());
}

TEST_F(TextPrinterPage, TheQueueIsNamedForTheFontWhenTheServiceWouldTakeTheName) {
  const std::pair<std::string, QString> cases[] = {
      {"MyFont.fnt", "MyFont"},
      {"lx-300_ru.v2.fnt", "lx-300_ru.v2"},
      {"Мой шрифт.fnt", "dotfont"},
      {"my font.fnt", "dotfont"},
  };
  // Only the last extension is removed, so lx-300_ru.v2.fnt gives lx-300_ru.v2. A space is enough
  // to fall back to dotfont, as "my font" shows.
  for (const auto& [file, name] : cases) {
    // These files are never written and the page is never shown: the name comes from the path
    // alone, at construction.
    TfrmTextPrinter page(Dir / file, Spooler);
    EXPECT_EQ(Child<QLineEdit>(&page, "editName")->text(), name) << file;
  }
}

}  // namespace
