#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cups/cups.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CupsRequest.h"
#include "CupsSpooler.h"
#include "Lpoptions.h"
#include "PrivateCups.h"
#include "QueuePpd.h"
#include "RawPrinting.h"
#include "SpoolerLoader.h"
#include "Translate.h"

namespace {

class CupsSpooler : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TPrivateCups::Available()) return Missing("cupsd, lpadmin or the socket backend");
    Cups = std::make_unique<TPrivateCups>();
  }

  std::unique_ptr<TPrivateCups> Cups;
  TCupsSpooler Spooler;
};

// What sending to a printer the scheduler does not know raises.
std::string UnknownPrinterError(TSpooler& spooler) {
  try {
    SendRawToPrinter(spooler, "nosuch", "doc", "abc");
  } catch (const ERAWPrintErrorPrinterName& e) {
    return e.what();
  }
  return "no printer-name error";
}

TEST_F(CupsSpooler, RawJobReachesTheDefaultPrinterByteForByte) {
  TSocketPrinter printer;
  Cups->AddRawQueue("lx300", printer.Uri());
  Cups->SetDefault("lx300");

  std::string data("\x1B@\x1B\x26\x00\x80\x81", 7);
  for (int b = 0; b < 256; ++b) data.push_back(static_cast<char>(b));
  data += "\r\n\r\n";
  EXPECT_NE(SendRawToPrinter(Spooler, "", "Пробная строка", data).Id, 0u);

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
  EXPECT_NE(SendRawToPrinter(spooler, "", "Пробная строка", "\x1B@AB\r\n").Id, 0u);
  EXPECT_EQ(printer.WaitForJobs(1), std::vector<std::string>{"\x1B@AB\r\n"});
  EXPECT_EQ(UnknownPrinterError(spooler),
            "Принтер «nosuch» недоступен: The printer or class does not exist.");
}

TEST_F(CupsSpooler, NamedPrinterAndUnknownPrinter) {
  TSocketPrinter printer;
  Cups->AddRawQueue("workshop", printer.Uri());
  EXPECT_NE(SendRawToPrinter(Spooler, "workshop on socket", "doc", "abc").Id, 0u);
  EXPECT_EQ(printer.WaitForJobs(1), std::vector<std::string>{"abc"});
  EXPECT_EQ(UnknownPrinterError(Spooler),
            "Принтер «nosuch» недоступен: The printer or class does not exist.");
}

// An instance's options go with the job, whether it is the user's default
// or named; the printer's own lpoptions line comes under the instance's.
TEST_F(CupsSpooler, AnInstanceSendsItsOptionsWithTheJob) {
  TSocketPrinter printer;
  Cups->AddRawQueue("lx300", printer.Uri());
  Cups->SetDefault("lx300");
  Cups->Lpoptions({"-p", "lx300", "-o", "copies=3"});
  Cups->Lpoptions({"-p", "lx300/draft", "-o", "copies=2"});
  Cups->Lpoptions({"-d", "lx300/draft"});
  ASSERT_EQ(DefaultPrinterName(Spooler), "lx300/draft");

  const std::string twice = "\x1B@AB\r\n\x1B@AB\r\n";
  std::vector<std::string> jobs;
  for (const std::string name : {"", "lx300/draft", "LX300/Draft"}) {
    SCOPED_TRACE("printer \"" + name + "\"");
    EXPECT_NE(SendRawToPrinter(Spooler, name, "Пробная строка", "\x1B@AB\r\n").Id, 0u);
    // The socket backend sends the copies over one connection.
    jobs.push_back(twice);
    EXPECT_EQ(printer.WaitForJobs(jobs.size()), jobs);
  }
  EXPECT_NE(SendRawToPrinter(Spooler, "lx300", "Пробная строка", "AB").Id, 0u);
  jobs.push_back("ABABAB");
  EXPECT_EQ(printer.WaitForJobs(jobs.size()), jobs);
}

// A named printer's options come from both lpoptions files as the printer
// list has them: the printer's lines in the system's file and then the
// user's, then the instance's; what follows "#" is a comment.
TEST_F(CupsSpooler, ANamedPrinterTakesItsOptionsFromBothLpoptionsFiles) {
  TSocketPrinter printer;
  Cups->AddRawQueue("lx300", printer.Uri());
  std::filesystem::create_directories(TPrivateCups::Home() + "/.cups");
  std::ofstream(TPrivateCups::ClientRoot() + "/lpoptions")
      << "Dest lx300/draft copies=2\n"
      << "Dest lx300 copies=4 # the office's default\n";
  std::ofstream(TPrivateCups::Home() + "/.cups/lpoptions")
      << "# mine\nDest lx300 copies=3 # three\nDest lx300/draft\n";
  struct Case {
    std::string Name;
    int Copies;
  };
  std::vector<std::string> jobs;
  for (const Case& c : {Case{"lx300", 3}, Case{"lx300/draft", 2}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_NE(SendRawToPrinter(Spooler, c.Name, "doc", "AB").Id, 0u);
    std::string copies;
    for (int i = 0; i < c.Copies; ++i) copies += "AB";
    jobs.push_back(copies);
    EXPECT_EQ(printer.WaitForJobs(jobs.size()), jobs);
  }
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

TEST_F(CupsSpooler, TheModuleMakesQueuesAndListsDevicesAsLpadminAndLpinfoDo) {
  const std::unique_ptr<TSpooler> loaded = LoadCupsSpooler(CUPS_MODULE);
  TPrintQueues* queues = loaded->Queues();
  ASSERT_NE(queues, nullptr);
  // The private service has the socket backend alone: a network printer's address to complete.
  EXPECT_EQ(queues->GetDevices(), (std::vector<TDevice>{{"socket", "AppSocket/HP JetDirect"}}));
  EXPECT_EQ(queues->LastErrorText(), "");

  const std::string ppd =
      TextQueuePpd(Bytes({0x1B, 0x26, 0x00, 0x41, 0x41}) + std::string(12, '\0'), "\x01");
  TSocketPrinter printer;
  EXPECT_EQ(queues->FindQueue("text"), std::nullopt);
  EXPECT_EQ(queues->LastErrorText(), "");
  ASSERT_TRUE(queues->AddModifyPrinter("text", {printer.Uri(), ppd})) << queues->LastErrorText();
  // Found as the service matches names, whatever their case.
  const std::optional<TQueueInfo> found = queues->FindQueue("TEXT");
  ASSERT_TRUE(found.has_value()) << queues->LastErrorText();
  EXPECT_EQ(found->Name, "text");
  EXPECT_EQ(found->MakeAndModel, QueueModel);
  EXPECT_TRUE(queues->SetDefaultPrinter("text")) << queues->LastErrorText();
  EXPECT_EQ(DefaultPrinterName(*loaded), "text");
  // A raw job still passes unchanged.
  EXPECT_NE(SendRawToPrinter(*loaded, "text", "doc", "\x1B@AB").Id, 0u);
  EXPECT_EQ(printer.WaitForJobs(1), std::vector<std::string>{"\x1B@AB"});

  EXPECT_FALSE(queues->AddModifyPrinter("text", {"nosuch://lx300", ppd}));
  EXPECT_EQ(queues->LastErrorText(), "Bad device-uri scheme \"nosuch\".");
  EXPECT_FALSE(queues->SetDefaultPrinter("nosuch"));
  EXPECT_NE(queues->LastErrorText(), "");
}

TEST_F(CupsSpooler, NoPrinterAtAllAnswersAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendRawToPrinter(Spooler, "", "doc", "abc").Id, 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// A print service that stops answering part way through a send, after each
// request in turn: every send ends soon, with the reason. A send that goes
// through makes one connection. The user's current printer and a named one
// are looked up in different ways.
TEST_F(CupsSpooler, AServiceThatStopsAnsweringPartWayEndsTheSendSoon) {
  TSocketPrinter printer;
  Cups->AddRawQueue("lx300", printer.Uri());
  Cups->SetDefault("lx300");
  for (const std::string name : {"", "lx300"}) {
    int requests = 0;
    {
      TStallingProxy answering(Cups->Server(), 1000);
      cupsSetServer(answering.Server().c_str());
      TCupsSpooler spooler;
      EXPECT_NE(SendRawToPrinter(spooler, name, "doc", "abc").Id, 0u);
      requests = answering.Requests();
      EXPECT_EQ(answering.Connections(), 1) << "one connection for the whole job";
    }
    ASSERT_GE(requests, 3);
    for (int answered = 0; answered < requests; ++answered) {
      SCOPED_TRACE("printer \"" + name + "\" answers " + std::to_string(answered) + " requests");
      TStallingProxy proxy(Cups->Server(), answered);
      cupsSetServer(proxy.Server().c_str());
      TCupsSpooler spooler;
      const auto start = std::chrono::steady_clock::now();
      try {
        SendRawToPrinter(spooler, name, "doc", "abc");
        ADD_FAILURE() << "sent";
      } catch (const ERAWPrintError& e) {
        // Said of a named printer when it could not be looked up, else of the document.
        const std::string said = !name.empty() && answered == 0 ? "Принтер «lx300» недоступен"
                                                                : "Ошибка печати документа «doc»";
        EXPECT_EQ(std::string(e.what()),
                  said + ": служба печати (" + proxy.Server() + ") не отвечает");
      }
      // A send gives up within 5 s; ten times that only tells a hang, such as
      // a wait on the library's shared connection (two minutes).
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(50));
    }
  }
  cupsSetServer(nullptr);
}

// A send runs on a thread of its own while the page reads the printer list
// on another, through the same spooler; each thread hears its own reasons.
TEST_F(CupsSpooler, ASendOnAThreadOfItsOwnWhileTheListIsRead) {
  TSocketPrinter printer;
  Cups->AddRawQueue("lx300", printer.Uri());
  Cups->SetDefault("lx300");
  TRawJob job;
  std::thread send([&] { job = SendRawToPrinter(Spooler, "", "doc", "abc"); });
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Spooler.GetPrinterList().Printers, std::vector<std::string>{"lx300"});
    EXPECT_EQ(Spooler.LastErrorText(), "");
  }
  send.join();
  EXPECT_EQ(job.Printer, "lx300");
  EXPECT_NE(job.Id, 0u);
  EXPECT_EQ(printer.WaitForJobs(1), std::vector<std::string>{"abc"});
}

// A printer's instance is asked for as "name/instance": an instance the user
// does not have, or none after the slash, is refused with the reason.
TEST_F(CupsSpooler, AnInstanceThatIsNotThereIsRefusedWithTheReason) {
  Cups->AddRawQueue("lx300", "socket://127.0.0.1:9");
  struct Case {
    std::string Name, Message;
  };
  for (const Case& c :
       {Case{"lx300/", "Принтер «lx300/» недоступен: после «/» нет имени экземпляра"},
        Case{"lx300/nonexist",
             "Принтер «lx300/nonexist» недоступен: у принтера «lx300» нет экземпляра "
             "«nonexist»"},
        Case{"nosuch/draft",
             "Принтер «nosuch/draft» недоступен: The printer or class does not exist."}}) {
    try {
      SendRawToPrinter(Spooler, c.Name, "doc", "abc");
      ADD_FAILURE() << c.Name << ": sent";
    } catch (const ERAWPrintErrorPrinterName& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
  EXPECT_TRUE(Cups->Jobs().empty());
}

// A server on loopback that is not a working print service: it answers as the
// behaviour says, to every connection, until it is destroyed.
class TFakePrintService {
 public:
  enum TBehaviour { Trickle, Close, NotFound };

  explicit TFakePrintService(TBehaviour behaviour) : Behaviour(behaviour) {
    Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (::bind(Listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(Listener, 8) != 0 ||
        ::getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ADD_FAILURE() << "no loopback socket";
    }
    Port = ntohs(address.sin_port);
    Server = std::thread([this] { Serve(); });
    cupsSetServer(("127.0.0.1:" + std::to_string(Port)).c_str());
  }
  ~TFakePrintService() {
    Stopping = true;
    ::shutdown(Listener, SHUT_RDWR);
    Server.join();
    ::close(Listener);
    cupsSetServer(nullptr);
  }

 private:
  void Serve() {
    for (;;) {
      const int client = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      if (Behaviour == NotFound) {
        // The request's head, then an answer from something that is not CUPS.
        std::string head;
        char c = 0;
        while (!head.ends_with("\r\n\r\n") && ::recv(client, &c, 1, 0) == 1) head += c;
        const std::string answer =
            "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      }
      // A byte every 0.2 s: never silent long enough for a timeout on silence.
      const std::string slow = "HTTP/1.1 200 OK\r\nX-Slow: " + std::string(1000, 'a');
      for (std::size_t i = 0; Behaviour == Trickle && !Stopping && i < slow.size(); ++i) {
        if (::send(client, &slow[i], 1, MSG_NOSIGNAL) != 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      ::close(client);
    }
  }

  TBehaviour Behaviour;
  int Listener = -1;
  int Port = 0;
  std::atomic<bool> Stopping = false;
  std::thread Server;
};

TEST(CupsSpoolerFaults, AServiceThatIsNotAWorkingOneSaysWhatHappenedWithinSeconds) {
  struct Case {
    TFakePrintService::TBehaviour Behaviour;
    const char* Reason;
  };
  for (const Case& c :
       {Case{TFakePrintService::Trickle, "служба печати (127.0.0.1) не отвечает"},
        Case{TFakePrintService::Close, "служба печати (127.0.0.1) закрыла соединение, не ответив"},
        Case{TFakePrintService::NotFound,
             "служба печати (127.0.0.1) ответила: HTTP 404 Not Found"}}) {
    TFakePrintService service(c.Behaviour);
    TCupsSpooler spooler;
    const auto start = std::chrono::steady_clock::now();
    try {
      SendRawToPrinter(spooler, "", "doc", "abc");
      ADD_FAILURE() << c.Reason << ": no error";
    } catch (const ERAWPrintError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Ошибка печати документа «doc»: ") + c.Reason);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << c.Reason;
  }
}

TEST(CupsSpoolerFaults, TheLoadedModuleSpeaksTheProgramsLanguage) {
  // Brackets round every text that went through the translator.
  SetTranslator([](const char*, const char* text) { return "[" + std::string(text) + "]"; });
  TFakePrintService service(TFakePrintService::Close);
  const std::unique_ptr<TSpooler> loaded = LoadCupsSpooler(CUPS_MODULE);
  try {
    SendRawToPrinter(*loaded, "", "doc", "abc");
    ADD_FAILURE() << "no error";
  } catch (const ERAWPrintError& e) {
    EXPECT_EQ(std::string(e.what()),
              "[Ошибка печати документа «doc»]: [служба печати (127.0.0.1) закрыла соединение, "
              "не ответив]");
  }
  SetTranslator(nullptr);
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

// A job's request that a service reads too slowly is cut at its deadline,
// and the send ends there with the reason: the request is not sent again on
// new connections, without end.
TEST_F(CupsSpooler, ARequestCutAtItsDeadlineIsNotSentAgain) {
  TSocketPrinter printer;
  Cups->AddRawQueue("lx300", printer.Uri());
  // Options that make the job's request long, as many as are read.
  std::string options = "Dest lx300";
  for (int i = 0; options.size() < LpoptionsLimit - 20; ++i) {
    options += " o" + std::to_string(i) + "=v";
  }
  std::filesystem::create_directories(TPrivateCups::Home() + "/.cups");
  std::ofstream(TPrivateCups::Home() + "/.cups/lpoptions") << options << "\n";
  // The printer is looked up, then the job's request is hardly read.
  auto proxy = std::make_unique<TStallingProxy>(Cups->Server(), 1, TStallingProxy::ReadsSlowly);
  const std::string server = proxy->Server();  // 127.0.0.1:port
  std::string said;
  std::atomic<bool> done = false;
  std::thread send([&] {
    cupsSetServer(server.c_str());
    TCupsSpooler spooler;
    try {
      SendRawToPrinter(spooler, "lx300", "doc", "abc");
      said = "sent";
    } catch (const ERAWPrintError& e) {
      said = e.what();
    }
    done = true;
  });
  // Ten times what a send may take, only to end one that would not end: once
  // the service is gone, no connection can be made.
  for (int i = 0; i < 500 && !done; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int connections = proxy->Connections();
  proxy.reset();
  send.join();
  EXPECT_EQ(connections, 1);
  EXPECT_EQ(said, "Ошибка печати документа «doc»: служба печати (127.0.0.1) не отвечает");
}
