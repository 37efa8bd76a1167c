// Prints how long the toolkit takes to lay out help pages at the edges of
// what the help window accepts, and beyond them (what it refuses), so that
// the bounds can be checked against the time they allow on this machine.
//   bench_help [WIDTH [NESTING]]
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextBrowser>
#include <cstdio>

#include "shell/dialogs/HelpPageShape.h"

namespace {

struct Page {
  const char* name;
  QByteArray html;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int width = argc > 1 ? std::atoi(argv[1]) : 640;
  const ostak::HelpPageBounds bounds;
  const QByteArray word(int(bounds.maxUnbroken), 'x');
  QByteArray nested;
  const int depth = argc > 2 ? std::atoi(argv[2]) : bounds.maxNesting;
  for (int i = 0; i < depth; ++i) nested += "<table><tr><td>";
  nested += "x";
  for (int i = 0; i < depth; ++i) nested += "</td></tr></table>";
  const Page pages[] = {
      {"as many words as long as allowed",
       (word + ' ').repeated(int(bounds.maxBytes) / (word.size() + 1))},
      {"as many short words as allowed", QByteArray("word ").repeated(int(bounds.maxBytes) / 5)},
      {"tables nested as deep as allowed, repeated", nested.repeated(int(bounds.maxBoxes) / depth)},
      {"as many elements as allowed",
       QByteArray("<b>a</b> ").repeated(int(bounds.maxElements) / 2)},
      {"refused: a 64 KiB one-word paragraph", "<p>" + QByteArray(64 * 1024, 'x')},
      // (16 deep, the toolkit's layout runs out of stack and crashes.)
      {"refused: 8 nested tables, repeated", (QByteArray("<table><tr><td>").repeated(8) + "x" +
                                              QByteArray("</td></tr></table>").repeated(8))
                                                 .repeated(400)},
  };
  for (const Page& page : pages) {
    const std::string why = ostak::WhyHelpPageIsRefused(
        std::string_view(page.html.constData(), size_t(page.html.size())));
    QTextBrowser browser;
    browser.resize(width, 480);
    QElapsedTimer timer;
    timer.start();
    browser.setHtml(QString::fromUtf8(page.html));
    browser.document()->setTextWidth(width);
    browser.document()->documentLayout()->documentSize();
    std::printf("%-48s %8lld ms  %s\n", page.name, static_cast<long long>(timer.elapsed()),
                why.empty() ? "shown" : why.c_str());
    std::fflush(stdout);
  }
  return 0;
}
