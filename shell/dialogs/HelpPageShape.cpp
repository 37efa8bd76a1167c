/*
 * Checks the HTML text of a help page in one pass, without parsing it, against the bounds in
 * HelpPageBounds. The checks are total size, element count, nesting depth of box elements, the
 * number of boxes, and the longest run of text without a break. It returns the first reason found,
 * or an empty string when the page fits.
 */
#include "shell/dialogs/HelpPageShape.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ostak {
namespace {

// The elements that open a box in the layout and that pages close.
constexpr std::array<std::string_view, 7> kNestingElements = {"table", "ul", "ol", "blockquote",
                                                              "div",   "dl", "pre"};

// A hyphen counts as a break because a line may wrap after it.
bool IsBreak(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '-'; }

std::string_view ElementName(std::string_view tag) {
  std::size_t end = 0;
  while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end]))) ++end;
  return tag.substr(0, end);
}

bool IsNesting(std::string_view name) {
  return std::any_of(kNestingElements.begin(), kNestingElements.end(), [&](std::string_view e) {
    return name.size() == e.size() &&
           std::equal(name.begin(), name.end(), e.begin(), [](char a, char b) {
             // Only the page's letter is lowered; the table is already lower case, so "TABLE"
             // matches "table".
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  });
}

}  // namespace

std::string WhyHelpPageIsRefused(std::string_view html, const HelpPageBounds& bounds) {
  if (html.size() > bounds.maxBytes) return "it is too large to be a help page";
  std::size_t unbroken = 0, elements = 0, boxes = 0;
  int depth = 0;
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (c == '<') {
      unbroken = 0;
      const std::size_t close = html.find('>', i + 1);
      // A '<' that is never closed ends the scan; the text after it is not checked.
      if (close == std::string_view::npos) break;
      std::string_view tag = html.substr(i + 1, close - i - 1);
      i = close;
      const bool ending = !tag.empty() && tag.front() == '/';
      if (ending) tag.remove_prefix(1);
      const std::string_view name = ElementName(tag);
      if (name.empty()) continue;  // a comment, a declaration
      if (++elements > bounds.maxElements) return "it holds too many elements to be a help page";
      // A self-closing box such as "<div/>" counts as an element but neither nests nor counts as a
      // box.
      if (!IsNesting(name) || (!tag.empty() && tag.back() == '/')) continue;
      // Stray closing tags cannot take depth below zero: "</ul></ul><ul>" leaves depth 1.
      depth = ending ? std::max(0, depth - 1) : depth + 1;
      if (depth > bounds.maxNesting) return "its tables or lists are nested too deeply";
      if (!ending && ++boxes > bounds.maxBoxes) return "it holds too many tables or lists";
      continue;
    }
    // Text inside tags is skipped, and each tag resets the run.
    unbroken = IsBreak(c) ? 0 : unbroken + 1;
    if (unbroken > bounds.maxUnbroken) return "it holds a word far too long to lay out";
  }
  return {};
}

}  // namespace ostak
