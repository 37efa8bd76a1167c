#pragma once
// The maker's addresses: the web site and support mail of the About box, the
// "Our Games" submenu and "Send Mail". The addresses are placeholders on the
// reserved example domain until the maker has real ones.
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace ostak {

inline constexpr const char* kProductTitle = "Orvane Stakkal Pro";
inline constexpr const char* kProductVersion = "1.004";

// One entry of the "&Our Games" submenu. iconKey names its picture in the
// main window's image list.
struct OurGameEntry {
  QString caption;
  QString iconKey;
  QUrl url;
};

// In menu order.
const std::vector<OurGameEntry>& OurGamesEntries();

// The address the About box shows and opens.
QUrl WebSiteUrl();
// Its text on the About box: the address without scheme.
QString WebSiteText();
QString SupportAddress();
// "Orvane Stakkal Pro 1.004"
QString MailSubject();
// mailto: the support address, with MailSubject() as subject.
QUrl SupportMailUrl();

// Opens a web or mail address with the desktop's program for it. False when
// nothing could open it; callers do not report that.
bool OpenLink(const QUrl& url);
// Entry index of OurGamesEntries(); an index out of range opens nothing.
bool OpenOurGame(int index);
// The "&Send Mail" command.
bool SendMail();

// Replaces the desktop's opener (tests record the addresses instead); gives
// back the previous one. An empty function restores the desktop's.
using LinkOpener = std::function<bool(const QUrl&)>;
LinkOpener SetLinkOpener(LinkOpener opener);

}  // namespace ostak
