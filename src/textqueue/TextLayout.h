#pragma once

#include <string>
#include <string_view>

// The page that text is laid out on: 6 lines an inch, 10 characters an inch,
// and margins in lines and columns, as CUPS's text options give them.
struct TTextPage {
  int Lines = 66;  // the paper's length
  int Columns = 80;
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;
  bool Wrap = true;  // false: a long line is cut
};

// Text in the queue's code page as a 9-pin printer prints it in text mode,
// piece by piece: lines end in CR LF, tabs stop at every 8th column, long
// lines wrap (or are cut), and a form feed ends each page and the job.
class TTextLayout {
 public:
  explicit TTextLayout(const TTextPage& page);

  // What goes before the text: 1/6-inch lines and the page length in them.
  // Never ESC @, which would put the printer's own characters back.
  std::string Setup() const;
  void Put(std::string_view codes, std::string& out);
  // The end of the text: its last line and page are ended.
  void Finish(std::string& out);
  // The pages ended so far.
  int Pages() const { return PageCount; }

 private:
  void StartPage(std::string& out);
  void StartLine(std::string& out);
  void EndLine(std::string& out);
  void CarriageReturn(std::string& out);
  void Tab(std::string& out);
  void FormFeed(std::string& out);
  // Whether the next character goes on this line; a full one wraps or drops it.
  bool Room(std::string& out);

  int PageLength;
  int Left;
  int Width;  // columns for text between the margins
  int Top;
  int TextLines;  // lines for text between the margins
  bool Wrap;

  int Column = 0;
  int LinesOnPage = 0;
  bool LineStarted = false;
  bool PageStarted = false;
  // The page is full; its form feed waits for more text or the end.
  bool PageFull = false;
  bool PendingCr = false;
  int PageCount = 0;
};
