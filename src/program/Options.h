#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <string>

#include "GlyphBank.h"
#include "SymbolList.h"

// The command line's options, declared once for the check, the runs and the help.
// Which of them go together is the table of rules in Options.cpp: a new
// option is a member here and one line there.
struct TOptions {
  QCommandLineOption Send{
      "send",
      QCoreApplication::translate("CommandLine",
                                  "Отправить файл шрифта FILE на принтер, не открывая окна."),
      "FILE"};
  QCommandLineOption Printer{
      "printer",
      QCoreApplication::translate("CommandLine",
                                  "Принтер для --send (имя или имя/экземпляр); без него — принтер "
                                  "по умолчанию."),
      "NAME[/INSTANCE]"};
  QCommandLineOption Text{
      "text",
      QCoreApplication::translate("CommandLine",
                                  "Напечатать после шрифта строку TEXT: символы, которых нет ни в "
                                  "шрифте, ни в принтере, — глифами из --glyphs-from."),
      "TEXT"};
  QCommandLineOption ListPrinters{
      "list-printers", QCoreApplication::translate(
                           "CommandLine", "Перечислить принтеры; принтер по умолчанию отмечен.")};
  QCommandLineOption Make{
      "make",
      QCoreApplication::translate("CommandLine",
                                  "Сделать файл шрифта OUT из шрифта --from, не открывая окна."),
      "OUT"};
  QCommandLineOption From{
      "from",
      QCoreApplication::translate("CommandLine",
                                  "Шрифт для --make: установленный шрифт (семейство, как в списке "
                                  "«Символы из шрифта») или файл шрифта PSF или BDF."),
      "SOURCE"};
  QCommandLineOption First{
      "first",
      QCoreApplication::translate("CommandLine", "Код первого символа (по умолчанию %1).")
          .arg(DefaultFirstCode),
      "N"};
  QCommandLineOption Last{
      "last",
      QCoreApplication::translate("CommandLine", "Код последнего символа (по умолчанию %1).")
          .arg(DefaultLastCode),
      "M"};
  QCommandLineOption DrawBoxDrawing{
      "draw-box-drawing",
      QCoreApplication::translate("CommandLine",
                                  "Нарисовать и псевдографику (176–223), а не оставлять её "
                                  "принтеру.")};
  QCommandLineOption AddPrinter{
      "add-printer",
      QCoreApplication::translate("CommandLine",
                                  "Создать (или обновить) принтер NAME для текстов: файлы "
                                  "печатаются в текстовом режиме шрифтом из --font."),
      "NAME"};
  QCommandLineOption Device{
      "device",
      QCoreApplication::translate("CommandLine",
                                  "Устройство для --add-printer, как его называет lpinfo -v."),
      "URI"};
  QCommandLineOption Font{
      "font", QCoreApplication::translate("CommandLine", "Файл шрифта для --add-printer."), "FILE"};
  QCommandLineOption Default{
      "default", QCoreApplication::translate(
                     "CommandLine", "Сделать принтер из --add-printer принтером по умолчанию.")};
  QCommandLineOption Share{
      "share", QCoreApplication::translate(
                   "CommandLine", "Открыть принтер из --add-printer для других компьютеров.")};
  QCommandLineOption Replace{
      "replace",
      QCoreApplication::translate("CommandLine",
                                  "Заменить принтером из --add-printer и принтер с тем же именем, "
                                  "сделанный не программой dotfont.")};
  QCommandLineOption Ppd{
      "ppd",
      QCoreApplication::translate("CommandLine",
                                  "Вывести PPD принтера для текстов со шрифтом FILE (для lpadmin "
                                  "-P)."),
      "FILE"};
  QCommandLineOption GlyphsFrom{
      "glyphs-from",
      QCoreApplication::translate("CommandLine",
                                  "Глифы для символов, которых нет ни в шрифте, ни в принтере: "
                                  "установленный шрифт или файл шрифта PSF или BDF (по умолчанию "
                                  "%1).")
          .arg(DefaultGlyphSource),
      "SOURCE"};
  // Also holds the result of the last parse, so isSet and value can be asked only after parse has
  // run.
  QCommandLineParser Parser;

  TOptions();

  // Call it after parse. A lone FILE sets no option and gives false, which opens the window.
  bool WantsCommandLine() const;

  // After a parse: the option's value as the bytes given, which a file's name
  // keeps whether or not they are UTF-8.
  std::string Bytes(const QCommandLineOption& option) const;

  // After a parse: why the options given do not go together (empty when they
  // do), by the table of rules.
  QString Misuse() const;

  // The runs without a window, as the table has them: "--send, ... и --ppd".
  static QString Runs();
};

// The reason on stderr after "dotfont: "; returns the status 1.
int Fail(const std::string& reason);

// A command line that is not ours: the reason and the usage on stderr; returns the status 2.
int Usage(const QString& reason);
