#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "Application.h"
#include "CupsSpooler.h"
#include "FileName.h"
#include "Final.h"
#include "FontBytes.h"
#include "FontDots.h"
#include "ModalAnswers.h"
#include "PrinterCombo.h"
#include "PrivateCups.h"
#include "SendPage.h"
#include "Wizard.h"
#include "WizardUi.h"

namespace {

// An AppSocket address on which nothing listens.
std::string UnreachableDevice() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return "socket://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

// The final page's test print through a private scheduler that refuses in
// one way or another: what the user is told, and what became of the job.
class TestPrintThroughCups : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TPrivateCups::Available()) return Missing("cupsd, lpadmin or the socket backend");
    WriteFileBytes(FontFile, Font);
    Document.SetFileName(FontFile);
    Document.SetRange(65, 66);
  }

  // The final page after a pass over 65..66 that saved FontFile.
  std::unique_ptr<TfrmFinal> FinalPage(TSpooler& spooler) {
    auto page =
        std::make_unique<TfrmFinal>([&spooler]() -> TSpooler& { return spooler; }, Document);
    page->ShowSavedFont();
    page->show();
    return page;
  }

  TTempDir Dir;
  std::string FontFile = Dir / "MyFont.fnt";
  TFontDocument Document;
  // A download file of codes 65 and 66, as the wizard saves it.
  const std::string Font = HeaderBytes() + Bytes({0x41, 0x42, 0x04, 0x80}) + std::string(10, '\0') +
                           Bytes({0x64}) + std::string(11, '\0');
  const std::string Job = Font + "AB\r\n\r\n";
};

TEST_F(TestPrintThroughCups, RefusalsAreExplainedAndLeaveNoJobHalfDone) {
  struct Case {
    const char* Name;
    bool DeviceUnreachable;
    std::function<void(TPrivateCups&)> BeforeClick;
    std::string Message;                                   // empty: success, nothing shown
    bool JobWaits;                                         // else there is no job at all
    std::function<void(TPrivateCups&)> Release = nullptr;  // lets a waiting job print
  };
  const std::string docError = "Ошибка печати документа «Пробная строка»: ";
  // The printer chosen on the page is looked up as the job starts.
  const std::string unavailable = "Принтер «lx300» недоступен: ";
  const std::vector<Case> cases = {
      {"queue rejecting jobs", false, [](TPrivateCups& c) { c.Reject("lx300"); },
       docError + "Destination \"lx300\" is not accepting jobs.", false},
      {"queue stopped", false, [](TPrivateCups& c) { c.Disable("lx300"); }, "", true,
       [](TPrivateCups& c) { c.Enable("lx300"); }},
      {"default printer deleted after the page was shown", false,
       [](TPrivateCups& c) { c.Delete("lx300"); },
       unavailable + "The printer or class does not exist.", false},
      {"scheduler stopped", false, [](TPrivateCups& c) { c.Stop(); },
       unavailable + "нет связи со службой печати ($SERVER)", false},
      {"scheduler not answering", false, [](TPrivateCups& c) { c.Freeze(); },
       unavailable + "служба печати ($SERVER) не отвечает", false},
      {"device unreachable", true, nullptr, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPrivateCups cups;
    TSocketPrinter printer;
    cups.AddRawQueue("lx300", c.DeviceUnreachable ? UnreachableDevice() : printer.Uri());
    cups.SetDefault("lx300");
    TCupsSpooler spooler;
    const auto page = FinalPage(spooler);
    if (c.BeforeClick) c.BeforeClick(cups);

    const auto start = std::chrono::steady_clock::now();
    const std::string message = MessageShownBy([&] {
                                  Child<QPushButton>(page.get(), "bPrint")->click();
                                  FinishBackgroundWork();
                                }).toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    std::string expected = c.Message;
    if (const auto at = expected.find("$SERVER"); at != std::string::npos) {
      expected.replace(at, 7, cups.Server());
    }
    EXPECT_EQ(message, expected);
    EXPECT_TRUE(page->isVisible());

    cups.Thaw();
    // A job printed in part would leave its document in the spool.
    const auto documents = cups.SpooledDocuments();
    if (!c.JobWaits) {
      EXPECT_TRUE(documents.empty());
      if (cups.Running()) {
        EXPECT_TRUE(cups.Jobs().empty());
      }
    } else {
      ASSERT_EQ(documents.size(), 1u);
      EXPECT_EQ(documents.begin()->second, Job);
      const auto jobs = cups.Jobs();
      ASSERT_EQ(jobs.size(), 1u);
      EXPECT_LT(jobs[0].State, IPP_JSTATE_CANCELED) << "the job waits";
    }
    if (c.Release) {
      c.Release(cups);
      EXPECT_EQ(printer.WaitForJobs(1), std::vector<std::string>{Job});
    } else {
      EXPECT_TRUE(printer.WaitForJobs(1, 0).empty()) << "nothing reached the printer";
    }
  }
}

// Two queues and an instance, the default being the queue the font is not for.
TEST_F(TestPrintThroughCups, TheChosenPrinterGetsTheFontTheSampleTextAndIsRemembered) {
  TPrivateCups cups;
  TSocketPrinter lx300;
  TSocketPrinter office;
  cups.AddRawQueue("lx300", lx300.Uri());
  cups.AddRawQueue("office", office.Uri());
  cups.SetDefault("office");
  cups.Lpoptions({"-p", "lx300/draft", "-o", "copies=2"});
  TCupsSpooler spooler;
  const auto items = [](const QComboBox* combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
    return texts;
  };
  // The job the print service made last, as the status line names it.
  const auto sent = [&](const std::string& printer) {
    int id = 0;
    for (const auto& job : cups.Jobs()) id = std::max(id, job.Id);
    return "Отправлено на принтер «" + printer + "» (задание " + std::to_string(id) + ").";
  };

  const auto page = FinalPage(spooler);
  auto* combo = Child<QComboBox>(page.get(), "comboPrinter");
  auto* status = Child<QLabel>(page.get(), "lStatus");
  auto* text = Child<QLineEdit>(page.get(), "editSampleText");
  const auto print = [&] {
    return MessageShownBy([&] {
      Child<QPushButton>(page.get(), "bPrint")->click();
      FinishBackgroundWork();
    });
  };
  EXPECT_EQ(items(combo),
            (std::vector<std::string>{"lx300", "lx300/draft", "office (по умолчанию)"}));
  EXPECT_EQ(combo->currentText(), "office (по умолчанию)");
  EXPECT_EQ(status->accessibleName(), "");

  QTest::keyClick(combo, Qt::Key_Home);  // the user picks lx300
  ASSERT_EQ(combo->currentText(), "lx300");
  EXPECT_EQ(print(), "");
  EXPECT_EQ(status->accessibleName().toStdString(), sent("lx300"));
  EXPECT_EQ(lx300.WaitForJobs(1), std::vector<std::string>{Job});

  // A text of the user's takes the range's place: the font's characters, the
  // printer's own and, downloaded before the line, DejaVu Sans Mono's.
  text->setText("BA Жж");
  EXPECT_EQ(print(), "");
  const TFontDots dejaVu(QFont("DejaVu Sans Mono"), DefaultBaselineRow, Cp866());
  std::string glyphs = std::string(DefineCommand) + "\x80\x81";
  for (const char32_t c : {U'Ж', U'ж'}) {
    TESymbol symbol(0);
    symbol.Dots = dejaVu.CharacterDots(c).value();
    for (const std::uint8_t byte : WriteSymbolData(symbol).Bytes())
      glyphs.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(lx300.WaitForJobs(2).at(1), Font + glyphs + "BA \x80\x81\r\n\r\n");
  text->setText("A😀");
  const std::string missing =
      "Символа «😀» (U+1F600) нет ни в шрифте, ни в принтере, ни в наборе глифов";
  EXPECT_EQ(Child<QLabel>(page.get(), "lNotice")->text().toStdString(), missing);
  EXPECT_FALSE(Child<QPushButton>(page.get(), "bPrint")->isEnabled()) << "nothing it could send";
  text->clear();

  // An instance's options go with its jobs.
  QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_EQ(combo->currentText(), "lx300/draft");
  EXPECT_EQ(print(), "");
  EXPECT_EQ(status->accessibleName().toStdString(), sent("lx300/draft"));
  EXPECT_EQ(lx300.WaitForJobs(3).at(2), Job + Job);
  EXPECT_TRUE(office.WaitForJobs(1, 0).empty()) << "nothing went to the default";

  // The last choice is preselected while it exists, also by the setup page's "Отправить…".
  TfrmWizard window([&]() -> TSpooler& { return spooler; });
  Child<QLineEdit>(&window, "editFileName")->setText(QString::fromStdString(FontFile));
  window.show();
  auto* send = Child<QPushButton>(&window, "bSend");
  auto* sendStatus = Child<QLabel>(Child<QWidget>(&window, "frmFileName"), "lStatus");
  {
    TModalAnswers answers;
    answers.When<TfrmSend>([](TfrmSend* dialog) {
      auto* printers = Child<QComboBox>(dialog, "comboPrinter");
      EXPECT_EQ(printers->currentText(), "lx300/draft");
      QTest::keyClick(printers, Qt::Key_Home);
      Child<QPushButton>(dialog, "bSend")->click();
    });
    send->click();
  }
  EXPECT_EQ(sendStatus->accessibleName().toStdString(), sent("lx300"));
  EXPECT_EQ(lx300.WaitForJobs(4).at(3), Font) << "the font alone";
  EXPECT_EQ(cups.JobTitles().back(), "lx300: Загружаемый шрифт");
  page->ShowSavedFont();
  EXPECT_EQ(combo->currentText(), "lx300");
  cups.Delete("lx300");
  page->ShowSavedFont();
  EXPECT_EQ(items(combo), std::vector<std::string>{"office (по умолчанию)"});
  EXPECT_EQ(combo->currentText(), "office (по умолчанию)");
  EXPECT_EQ(TPrinterCombo::RememberedPrinter(), "lx300") << "kept until another choice";

  // A file that is not a font is refused before a printer is asked for.
  WriteFileBytes(FontFile, "\x1B@");
  const QString message = MessageShownBy([&] { send->click(); });
  EXPECT_EQ(message.toStdString(),
            "Файл «" + FontFile + "» не является файлом шрифта: неизвестная команда в байте 0");
  EXPECT_EQ(sendStatus->accessibleName(), "");
  EXPECT_TRUE(office.WaitForJobs(1, 0).empty());
}

}  // namespace
