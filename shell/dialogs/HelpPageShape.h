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
  std::size_t maxBytes = 1u << 20;  // a page of text, not a book
  std::size_t maxUnbroken = 1000;   // characters without a place to break the line
  int maxNesting = 32;              // tables, lists, quotes and blocks one in another
  std::size_t maxElements = 20000;  // tags of any kind
};

// Empty when the page may be shown; else why not, in plain English.
std::string WhyHelpPageIsRefused(std::string_view html, const HelpPageBounds& bounds = {});

}  // namespace ostak
