#include "shell/lang/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace ostak {

namespace {

// The Swedish and Slovene catalogues are older than the theme's names for the
// standard buttons, and hold the same words under the button box.
class ToolkitTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    QString text = QTranslator::translate(context, source, disambiguation, n);
    if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
      text = QTranslator::translate("QDialogButtonBox", source, disambiguation, n);
    return text;
  }
};

std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> installed;
  return installed;
}

}  // namespace

QString ToolkitLanguageCode(Language language) {
  return QString::fromLatin1(RowOf(language).toolkitCode);
}

bool UseToolkitTranslation(Language language, const QString& folder) {
  std::unique_ptr<QTranslator>& installed = Installed();
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  const QString code = ToolkitLanguageCode(language);
  if (code.isEmpty()) return false;
  // "qt_xx" names the toolkit's modules' catalogues for the language (or is one).
  auto translator = std::make_unique<ToolkitTranslator>();
  const QString dir =
      folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  if (!translator->load(QStringLiteral("qt_") + code, dir)) return false;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}

}  // namespace ostak
