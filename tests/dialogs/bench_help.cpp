// Prints how long the toolkit takes to lay out help pages at the edges of
// what the help window accepts, and beyond them (what it refuses), so that
// the bounds can be checked against the time they allow on this machine.
//   bench_help [WIDTH]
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
  for (int i = 0; i < bounds.maxNesting; ++i) nested += "<table><tr><td>";
  nested += "x";
  const Page pages[] = {
      {"1 MiB of words as long as allowed",
       (word + ' ').repeated(int(bounds.maxBytes) / (word.size() + 1))},
      {"1 MiB of short words", QByteArray("word ").repeated(int(bounds.maxBytes) / 5)},
      {"tables nested as deep as allowed, repeated",
       nested.repeated(int(bounds.maxElements) / (3 * bounds.maxNesting))},
      {"as many elements as allowed",
       QByteArray("<b>a</b> ").repeated(int(bounds.maxElements) / 2)},
      {"refused: a 64 KiB one-word paragraph", "<p>" + QByteArray(64 * 1024, 'x')},
      {"refused: 2,000 nested tables", QByteArray("<table><tr><td>").repeated(2000)},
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
