/*
 * Builds the maker's web and mail addresses and opens each of them through OpenLink, the one place
 * that opens anything. OpenLink passes a valid, non-empty address to a replaceable opener kept in
 * a function-local static when one is set, and to the desktop otherwise. SetLinkOpener swaps that
 * opener and hands back the old one.
 */
#include "shell/dialogs/WebLinks.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace ostak {
namespace {

LinkOpener& Opener() {
  static LinkOpener opener;
  return opener;
}

}  // namespace

const std::vector<OurGameEntry>& OurGamesEntries() {
  static const std::vector<OurGameEntry> entries = {
      {QStringLiteral("Orvane Group &Games"), QStringLiteral("GAMES"),
       QUrl(QStringLiteral("https://www.example.com/games/"))},
      {QStringLiteral("Orvane Stakkal Pro &Home Page"), QStringLiteral("HOME"),
       QUrl(QStringLiteral("https://www.example.com/games/ostakpro/"))},
  };
  return entries;
}

QUrl WebSiteUrl() { return QUrl(QStringLiteral("https://www.example.com/")); }

QString WebSiteText() { return QStringLiteral("www.example.com"); }

QString SupportAddress() { return QStringLiteral("support@example.com"); }

QString MailSubject() {
  return QStringLiteral("%1 %2").arg(QLatin1String(kProductTitle), QLatin1String(kProductVersion));
}

QUrl SupportMailUrl() {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(SupportAddress());
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), MailSubject());
  url.setQuery(query);
  return url;
}

bool OpenLink(const QUrl& url) {
  if (!url.isValid() || url.isEmpty()) return false;
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

bool OpenOurGame(int index) {
  const auto& entries = OurGamesEntries();
  // Checked before the cast to size_t, so a negative index is refused rather than wrapping to a
  // huge one.
  if (index < 0 || index >= int(entries.size())) return false;
  return OpenLink(entries[size_t(index)].url);
}

bool SendMail() { return OpenLink(SupportMailUrl()); }

LinkOpener SetLinkOpener(LinkOpener opener) {
  // The static is reassigned on the next line, so its moved-from state is never read.
  LinkOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

}  // namespace ostak
