#pragma once
// The toolkit lays a page out on the game's thread, and some shapes of page
// take it far longer than their size suggests (a paragraph that is one long
// word, tables nested thousands deep). A help page is shown only when its
// shape keeps that work small; the pages the game ships are far inside.
#include <cstddef>
#include <string>
#include <string_view>

namespace ostak {

struct HelpPageBounds {
  std::size_t maxBytes = 256u << 10;  // a page of text (ours are some 30 KiB), not a book
  std::size_t maxUnbroken = 1000;     // characters without a place to break the line
  // Tables, lists, quotes and blocks one in another, and in all: tables
  // nested 8 deep and repeated take the toolkit seconds, 16 deep crash it.
  int maxNesting = 4;
  std::size_t maxBoxes = 200;
  std::size_t maxElements = 20000;  // tags of any kind
};

// Empty when the page may be shown; else why not, in plain English.
std::string WhyHelpPageIsRefused(std::string_view html, const HelpPageBounds& bounds = {});

}  // namespace ostak
