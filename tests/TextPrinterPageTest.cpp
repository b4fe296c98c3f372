#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FakeSpooler.h"
#include "QueuePpd.h"
#include "TempDir.h"
#include "TextPrinterPage.h"

// "Принтер для текстов…" on Qt's offscreen platform, over a fake print service.

namespace {

class TextPrinterPage : public ::testing::Test {
 protected:
  TextPrinterPage() { WriteFileBytes(FontFile, Font); }

  // Shows the page and waits for its list of devices.
  void Show(TfrmTextPrinter& page) {
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.lStatus->text() != "Поиск устройств…"; }, 10000));
  }

  // A download file of codes 65 and 66, as the wizard saves it.
  const std::string Font = Bytes({0x1B, 0x26, 0x00, 0x41, 0x42, 0x04, 0x80}) +
                           std::string(10, '\0') + Bytes({0x64}) + std::string(11, '\0');
  TTempDir Dir;
  std::string FontFile = Dir / "MyFont.fnt";
  TFakeSpooler Spooler;
  std::vector<std::string> Errors;
  THandlerGuard Guard = [this](const std::function<void()>& handler) {
    try {
      handler();
    } catch (const std::exception& e) {
      Errors.push_back(e.what());
    }
  };
};

TEST_F(TextPrinterPage, MakesTheQueueOnADeviceOfTheListOrATypedOne) {
  TfrmTextPrinter page(FontFile, Spooler, Guard);
  Show(page);
  EXPECT_EQ(page.editName->text(), "MyFont");
  EXPECT_EQ(page.editFontFile->text().toStdString(), FontFile);
  ASSERT_EQ(page.comboDevice->count(), 2);
  EXPECT_EQ(page.comboDevice->itemText(0), "EPSON LX-300+ USB #1 — usb://EPSON/LX-300+?serial=42");
  EXPECT_EQ(page.lStatus->text(), "");
  EXPECT_EQ(page.DeviceUri(), "usb://EPSON/LX-300+?serial=42");

  page.cbDefault->setChecked(true);
  page.bCreate->click();
  EXPECT_EQ(Errors, std::vector<std::string>{});
  ASSERT_EQ(Spooler.PrintQueues.Added.size(), 1u);
  EXPECT_EQ(Spooler.PrintQueues.Added[0].Name, "MyFont");
  EXPECT_EQ(Spooler.PrintQueues.Added[0].DeviceUri, "usb://EPSON/LX-300+?serial=42");
  EXPECT_EQ(Spooler.PrintQueues.Added[0].Ppd, TextQueuePpd(Font));
  EXPECT_EQ(Spooler.PrintQueues.Defaults, std::vector<std::string>{"MyFont"});
  EXPECT_EQ(page.lStatus->text().toStdString(),
            "Создан принтер «MyFont»: тексты на нём печатаются шрифтом " + FontFile +
                " (устройство usb://EPSON/LX-300+?serial=42). Он выбран принтером по умолчанию.");
  EXPECT_TRUE(page.isVisible());

  // A network printer is typed; the queue of that name is updated.
  page.comboDevice->setEditText("socket://192.168.1.20:9100");
  page.cbDefault->setChecked(false);
  page.bCreate->click();
  EXPECT_EQ(Errors, std::vector<std::string>{});
  ASSERT_EQ(Spooler.PrintQueues.Added.size(), 2u);
  EXPECT_EQ(Spooler.PrintQueues.Added[1].DeviceUri, "socket://192.168.1.20:9100");
  EXPECT_EQ(Spooler.PrintQueues.Defaults.size(), 1u);
  EXPECT_TRUE(page.lStatus->text().startsWith("Принтер «MyFont» обновлён"))
      << page.lStatus->text().toStdString();

  page.bClose->click();
  EXPECT_FALSE(page.isVisible());
}

TEST_F(TextPrinterPage, FailuresAreShownAndThePageStaysUsable) {
  Spooler.PrintQueues.FailAt = {"Devices"};
  Spooler.PrintQueues.Reasons = {
      {"Devices", "служба печати (localhost) не отвечает"},
      {"AddModify",
       "служба печати не разрешает пользователю anna управлять принтерами. Это могут "
       "члены группы lpadmin"}};
  TfrmTextPrinter page(FontFile, Spooler, Guard);
  Show(page);
  EXPECT_EQ(page.comboDevice->count(), 0);
  EXPECT_EQ(page.lStatus->text(),
            "Список устройств не получен: служба печати (localhost) не отвечает");

  page.comboDevice->setEditText("socket://192.168.1.20:9100");
  Spooler.PrintQueues.FailAt = {"AddModify"};
  page.bCreate->click();
  EXPECT_EQ(Errors, std::vector<std::string>{
                        "Не удалось создать принтер «MyFont»: служба печати не разрешает "
                        "пользователю anna управлять принтерами. Это могут члены группы lpadmin"});
  EXPECT_EQ(page.lStatus->text(), "");

  // Not a font: nothing reaches the print service.
  Errors.clear();
  Spooler.PrintQueues.FailAt.clear();
  WriteFileBytes(Dir / "junk.fnt", "\x1B@");
  page.editFontFile->setText(QString::fromStdString(Dir / "junk.fnt"));
  page.bCreate->click();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(Errors[0].ends_with("не является файлом шрифта: неизвестная команда в байте 0"))
      << Errors[0];
  EXPECT_TRUE(Spooler.PrintQueues.Added.empty());

  // The module could not be loaded: the spooler's reason.
  Errors.clear();
  page.editFontFile->setText(QString::fromStdString(FontFile));
  Spooler.HasQueues = false;
  Spooler.FailAt = {"List"};
  Spooler.Reasons = {{"List", "Не удалось загрузить модуль печати: нет файла"}};
  Spooler.GetPrinterList();
  page.bCreate->click();
  EXPECT_EQ(Errors, std::vector<std::string>{"Не удалось создать принтер «MyFont»: Не удалось "
                                             "загрузить модуль печати: нет файла"});
  EXPECT_TRUE(page.isVisible());
}

TEST_F(TextPrinterPage, TheQueueIsNamedForTheFontWhenTheServiceWouldTakeTheName) {
  const std::pair<std::string, QString> cases[] = {
      {"MyFont.fnt", "MyFont"},
      {"lx-300_ru.v2.fnt", "lx-300_ru.v2"},
      {"Мой шрифт.fnt", "dotfont"},
      {"my font.fnt", "dotfont"},
  };
  for (const auto& [file, name] : cases) {
    TfrmTextPrinter page(Dir / file, Spooler, Guard);
    EXPECT_EQ(page.editName->text(), name) << file;
  }
}

}  // namespace
