#include "shell/dialogs/frmHelp.h"

#include "shell/lang/Languages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QScrollBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/dialogs/HelpPageShape.h"
#include "shell/dialogs/WebLinks.h"
#include "shell/dialogs/WindowParts.h"
#include "shell/files/ReadLimited.h"

namespace ostak {

namespace {
// The name every help file gives its table of contents.
const QString kContentsAnchor = QStringLiteral("contents");

// Help pages link to one another and to the maker's pages; the help window
// follows its own links and hands web and mail links to the desktop.
class HelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    if (!name.isLocalFile()) return QTextBrowser::loadResource(type, name);
    // Every file a page names (the page, its pictures, its style sheets) is
    // read by the one rule: never a pipe or a device to wait on.
    const std::string path = QFile::encodeName(name.toLocalFile()).toStdString();
    const FileRead file = ReadLimited(
        path, type == QTextDocument::ImageResource ? FileKind::Picture : FileKind::Help);
    if (!file.Ok()) return {};
    // The help files are HTML whatever their extension says; a page whose
    // shape would hold the game while it is laid out is not shown.
    if (type == QTextDocument::HtmlResource)
      return WhyHelpPageIsRefused(file.bytes).empty()
                 ? QVariant(QString::fromUtf8(file.bytes.data(), qsizetype(file.bytes.size())))
                 : QVariant();
    return QByteArray(file.bytes.data(), qsizetype(file.bytes.size()));
  }
};
}  // namespace

frmHelp::frmHelp(const QString& programFolder, QWidget* owner)
    : QWidget(owner, Qt::Window), folder_(programFolder) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QStringLiteral("Orvane Stakkal Pro Help"));
  resize(kDesignedSize * windows::WindowScale());

  browser_ = new HelpBrowser(this);
  browser_->setObjectName(QStringLiteral("txtHelp"));
  // Links between help pages are followed here; web and mail links go to
  // the desktop and the page stays where it was.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QUrl url = browser_->source().resolved(link);
    if (url.isLocalFile())
      browser_->setSource(url, QTextDocument::HtmlResource);
    else
      OpenLink(url);
  });

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrHelp"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  contents_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                             QStringLiteral("&Contents"), this, [this] { GoContents(); });
  back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"),
                         browser_, &QTextBrowser::backward);
  forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                            QStringLiteral("&Forward"), browser_, &QTextBrowser::forward);
  back_->setShortcut(QKeySequence::Back);
  forward_->setShortcut(QKeySequence::Forward);
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
  auto* close = new QAction(this);
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(browser_);
}

QString frmHelp::HelpFileFor(const QString& programFolder, const QString& languageName) {
  return programFolder + QStringLiteral("/help/") + HelpFileNameFor(languageName);
}

bool frmHelp::ShowContents(const QString& languageName) {
  const QString file = HelpFileFor(folder_, languageName);
  // The buttons speak the language of the page.
  const bool russian = file.endsWith(QStringLiteral("ostakkalr.hlp"));
  contents_->setText(russian ? QStringLiteral("&Содержание") : QStringLiteral("&Contents"));
  back_->setText(russian ? QStringLiteral("&Назад") : QStringLiteral("&Back"));
  forward_->setText(russian ? QStringLiteral("&Вперёд") : QStringLiteral("&Forward"));
  // The same file stays loaded: only go back to its contents.
  const bool ok = (file == file_ && fileOk_) ? true : Open(file);
  if (ok) GoContents();
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  return ok;
}

bool frmHelp::Open(const QString& file) {
  file_ = file;
  fileOk_ = false;
  const QFileInfo info(file);
  const FileRead read = ReadLimited(QFile::encodeName(file).toStdString(), FileKind::Help);
  switch (read.status) {
    case FileRead::Status::Ok:
      if (const std::string why = WhyHelpPageIsRefused(read.bytes); !why.empty()) {
        ShowMissing(
            file, QStringLiteral("The page cannot be shown: %1.").arg(QString::fromStdString(why)));
        return false;
      }
      break;
    case FileRead::Status::Missing:
      ShowMissing(file, QStringLiteral("The file is not there."));
      return false;
    case FileRead::Status::TooLarge:
      ShowMissing(file, QStringLiteral("The file is too large to be a help file."));
      return false;
    case FileRead::Status::NotAFile:
    case FileRead::Status::Unreadable:
      ShowMissing(file, QStringLiteral("The file cannot be read."));
      return false;
  }
  browser_->setSearchPaths({info.absolutePath()});
  browser_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()), QTextDocument::HtmlResource);
  // Loading puts the page before it (another language's) in the history:
  // Back and Forward walk this file only.
  browser_->clearHistory();
  if (browser_->document()->isEmpty()) {
    ShowMissing(file, QStringLiteral("The file cannot be read."));
    return false;
  }
  const QString title = browser_->documentTitle();
  setWindowTitle(title.isEmpty() ? QStringLiteral("Orvane Stakkal Pro Help") : title);
  fileOk_ = true;
  contents_->setEnabled(true);
  return true;
}

void frmHelp::ShowMissing(const QString& file, const QString& why) {
  browser_->clearHistory();
  browser_->setSource(QUrl());
  browser_->setHtml(QStringLiteral("<h2>Help is not available</h2>"
                                   "<p>The help file <b>%1</b> cannot be opened. %2</p>"
                                   "<p>Install the game again to get its help files back.</p>")
                        .arg(QDir::toNativeSeparators(file).toHtmlEscaped(), why.toHtmlEscaped()));
  setWindowTitle(QStringLiteral("Orvane Stakkal Pro Help"));
  contents_->setEnabled(false);
  back_->setEnabled(false);
  forward_->setEnabled(false);
}

void frmHelp::GoContents() {
  if (!fileOk_) return;
  // Back to the page itself (after links to other pages), at its top, which
  // is where the contents are; then to the contents' own mark when present.
  const QUrl page = QUrl::fromLocalFile(QFileInfo(file_).absoluteFilePath());
  if (browser_->source().adjusted(QUrl::RemoveFragment) != page)
    browser_->setSource(page, QTextDocument::HtmlResource);
  browser_->verticalScrollBar()->setValue(0);
  browser_->scrollToAnchor(kContentsAnchor);
}

}  // namespace ostak
