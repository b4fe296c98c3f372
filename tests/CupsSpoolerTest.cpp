#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "CupsSpooler.h"
#include "LazySpooler.h"
#include "PrivateCups.h"
#include "RawPrinting.h"

namespace {

class CupsSpooler : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TPrivateCups::Available()) {
      // CI installs the scheduler: there a missing one is a failure, not a skip.
      if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true") {
        FAIL() << "cupsd, lpadmin or the socket backend is missing";
      }
      GTEST_SKIP() << "no CUPS scheduler installed";
    }
    Cups = std::make_unique<TPrivateCups>();
  }

  std::unique_ptr<TPrivateCups> Cups;
  TCupsSpooler Spooler;
};

TEST_F(CupsSpooler, RawJobReachesTheDefaultPrinterByteForByte) {
  TSocketPrinter printer;
  Cups->AddRawQueue("lx300", printer.Uri());
  Cups->SetDefault("lx300");

  std::string data("\x1B@\x1B\x26\x00\x80\x81", 7);
  for (int b = 0; b < 256; ++b) data.push_back(static_cast<char>(b));
  data += "\r\n\r\n";
  EXPECT_TRUE(SendRawToPrinter(Spooler, "", "Пробная строка", data));

  const auto jobs = printer.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], data);
  EXPECT_EQ(Cups->JobTitles(), std::vector<std::string>{"lx300: Пробная строка"});
}

TEST_F(CupsSpooler, TheModuleTheProgramLoadsPrintsAndGivesTheSchedulersReasons) {
  TSocketPrinter printer;
  Cups->AddRawQueue("lx300", printer.Uri());
  Cups->SetDefault("lx300");
  const std::unique_ptr<TSpooler> loaded = LoadCupsSpooler(CUPS_MODULE);
  TSpooler& spooler = *loaded;
  EXPECT_TRUE(SendRawToPrinter(spooler, "", "Пробная строка", "\x1B@AB\r\n"));
  EXPECT_EQ(printer.WaitForJobs(1), std::vector<std::string>{"\x1B@AB\r\n"});
  try {
    SendRawToPrinter(spooler, "nosuch", "doc", "abc");
    FAIL() << "no error";
  } catch (const ERAWPrintErrorPrinterName& e) {
    EXPECT_STREQ(e.what(), "Принтер \"nosuch\" недоступен: The printer or class does not exist.");
  }
}

TEST_F(CupsSpooler, NamedPrinterAndUnknownPrinter) {
  TSocketPrinter printer;
  Cups->AddRawQueue("workshop", printer.Uri());
  EXPECT_TRUE(SendRawToPrinter(Spooler, "workshop on socket", "doc", "abc"));
  EXPECT_EQ(printer.WaitForJobs(1), std::vector<std::string>{"abc"});
  try {
    SendRawToPrinter(Spooler, "nosuch", "doc", "abc");
    FAIL() << "no error";
  } catch (const ERAWPrintErrorPrinterName& e) {
    EXPECT_STREQ(e.what(), "Принтер \"nosuch\" недоступен: The printer or class does not exist.");
  }
}

TEST_F(CupsSpooler, ADefaultInstanceSendsItsOptionsWithTheJob) {
  TSocketPrinter printer;
  Cups->AddRawQueue("lx300", printer.Uri());
  Cups->SetDefault("lx300");
  Cups->Lpoptions({"-p", "lx300/draft", "-o", "copies=2"});
  Cups->Lpoptions({"-d", "lx300/draft"});
  ASSERT_EQ(DefaultPrinterName(Spooler), "lx300/draft");

  EXPECT_TRUE(SendRawToPrinter(Spooler, "", "Пробная строка", "\x1B@AB\r\n"));
  // The socket backend sends the copies over one connection.
  EXPECT_EQ(printer.WaitForJobs(1), std::vector<std::string>{"\x1B@AB\r\n\x1B@AB\r\n"});
}

TEST_F(CupsSpooler, PrinterListPointsAtTheDefaultIncludingLpoptions) {
  Cups->AddRawQueue("first", "socket://127.0.0.1:9");
  Cups->AddRawQueue("second", "socket://127.0.0.1:9");
  TPrinterList list = Spooler.GetPrinterList();
  EXPECT_EQ(list.Printers, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(list.PrinterIndex, -1);

  Cups->SetDefault("second");
  list = Spooler.GetPrinterList();
  ASSERT_EQ(list.PrinterIndex, 1);

  // The user's own choice of default wins over the scheduler's.
  const std::string options = TPrivateCups::Home() + "/.cups/lpoptions";
  std::filesystem::create_directories(TPrivateCups::Home() + "/.cups");
  std::ofstream(options) << "Default first\n";
  EXPECT_EQ(DefaultPrinterName(Spooler), "first");
  std::filesystem::remove(options);
}

TEST_F(CupsSpooler, NoPrinterAtAllAnswersAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendRawToPrinter(Spooler, "", "doc", "abc"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(IppStatus, EverySuccessfulStatusIsSuccess) {
  for (int status : {0x0000, 0x0001, 0x0002, 0x0007, 0x00FF}) {
    EXPECT_TRUE(IsSuccessfulIppStatus(status)) << status;
  }
  for (int status : {-1, 0x0100, 0x0400, 0x0406, 0x0506}) {
    EXPECT_FALSE(IsSuccessfulIppStatus(status)) << status;
  }
}

}  // namespace
