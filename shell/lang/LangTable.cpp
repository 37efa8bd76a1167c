#include "shell/lang/LangTable.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "shell/lang/OwnTexts.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace ostak {

namespace {

constexpr int kCharsetLine = LineNumber(LangLine::Charset);

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Splits at LF and drops the CR of CR LF. A last line without its line end still
// counts; the empty piece after a final line end is no line.
QStringList SplitLines(const QString& text) {
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  return lines;
}

// Line 52 read from raw bytes, before the code page is known: it holds only
// digits and blanks, which every code page writes as ASCII.
std::optional<int> CharsetFromBytes(QByteArrayView bytes) {
  int line = 1;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '\n') {
      if (line == kCharsetLine) {
        QByteArrayView raw = bytes.sliced(start, i - start);
        if (raw.endsWith('\r')) raw.chop(1);
        return ParseCharsetLine(QString::fromLatin1(raw));
      }
      ++line;
      start = i + 1;
    }
  }
  return std::nullopt;
}

struct IconvHandle {
  iconv_t Handle;
  explicit IconvHandle(const char* from) : Handle(iconv_open("UTF-8", from)) {}
  ~IconvHandle() {
    if (Ok()) iconv_close(Handle);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool Ok() const { return Handle != reinterpret_cast<iconv_t>(-1); }
};

}  // namespace

std::optional<int> ParseCharsetLine(QStringView line) {
  qsizetype begin = 0;
  qsizetype end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  const QStringView number = line.sliced(begin, end - begin);
  if (number.isEmpty()) return std::nullopt;
  for (qsizetype i = 0; i < number.size(); ++i) {
    const QChar c = number[i];
    const bool sign = i == 0 && (c == u'+' || c == u'-') && number.size() > 1;
    if (!sign && (c < u'0' || c > u'9')) return std::nullopt;
  }
  bool ok = false;
  const int value = number.toInt(&ok);
  if (!ok || value < -32768 || value > 32767) return std::nullopt;
  return value;
}

const char* CodePageForCharset(int charset) {
  switch (charset) {
    case 77: return "MACINTOSH";
    case 128: return "CP932";  // Shift JIS
    case 129: return "CP949";  // Hangul
    case 130: return "JOHAB";
    case 134: return "CP936";   // GB2312
    case 136: return "CP950";   // Big5
    case 161: return "CP1253";  // Greek
    case 162: return "CP1254";  // Turkish
    case 163: return "CP1258";  // Vietnamese
    case 177: return "CP1255";  // Hebrew
    case 178: return "CP1256";  // Arabic
    case 186: return "CP1257";  // Baltic
    case 204: return "CP1251";  // Cyrillic
    case 222: return "CP874";   // Thai
    case 238: return "CP1250";  // Central European
    case 255: return "CP437";   // OEM
    default: return "CP1252";   // Western, also for "default" (1) and symbol (2)
  }
}

QString DecodeCodePage(QByteArrayView bytes, const char* codePage) {
  IconvHandle cd(codePage);
  if (!cd.Ok()) return QString::fromLatin1(bytes);

  QByteArray out;
  // Single-byte pages give at most 3 UTF-8 bytes per byte; U+FFFD is 3 bytes too.
  out.resize(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = static_cast<size_t>(bytes.size());
  char* dst = out.data();
  size_t outLeft = static_cast<size_t>(out.size());
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";

  while (inLeft > 0) {
    if (iconv(cd.Handle, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {  // only multi-byte pages could get here
      const qsizetype used = dst - out.data();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = static_cast<size_t>(out.size() - used);
      continue;
    }
    // A byte the page does not define (or a cut multi-byte sequence): mark it
    // and go on with the next byte.
    if (outLeft < 3) {
      const qsizetype used = dst - out.data();
      out.resize(out.size() + 16);
      dst = out.data() + used;
      outLeft = static_cast<size_t>(out.size() - used);
    }
    std::memcpy(dst, kReplacement, 3);
    dst += 3;
    outLeft -= 3;
    ++in;
    --inLeft;
    iconv(cd.Handle, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(dst - out.data());
  return QString::fromUtf8(out);
}

LangFileText DecodeLanguageFile(QByteArrayView bytes) {
  LangFileText result;
  QString text;

  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    // A file saved as "Unicode" by a Windows editor.
    const bool little = bytes.startsWith("\xFF\xFE");
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless);
    text = decoder(bytes.sliced(2));
    result.Encoding = little ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
  } else {
    QByteArrayView body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body = body.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    text = utf8(body);
    if (!utf8.hasError()) {
      result.Encoding = QStringLiteral("UTF-8");
    } else {
      // Not UTF-8: a single-byte file in the code page of its own line 52.
      // Without a readable line 52 the Western page is the best guess.
      const std::optional<int> charset = CharsetFromBytes(bytes);
      const char* page = CodePageForCharset(charset.value_or(0));
      text = DecodeCodePage(bytes, page);
      result.Encoding = QString::fromLatin1(page);
    }
  }

  result.Lines = SplitLines(text);
  if (result.Lines.size() >= kCharsetLine)
    result.Charset = ParseCharsetLine(result.Lines[kCharsetLine - 1]);
  return result;
}

QStringList StartLevelCaptions(const QString& line7) {
  QStringList captions;
  for (int level = 0; level <= 9; ++level) {
    captions << line7 + QStringLiteral(" &") + QString::number(level);
  }
  return captions;
}

const QString& cLangTable::LangText(int line) const {
  static const QString none;
  if (line < 1 || line > kLangKnownLines) return none;
  return texts_[line - 1];
}

QString LangLoadResult::MessageIn(std::optional<Language> language) const {
  const QString file = QDir::toNativeSeparators(Path);
  switch (Status) {
    case LangLoadStatus::Ok: return {};
    case LangLoadStatus::FileMissing:
      return OwnTextOf(OwnText::LanguageFileUnreadable, language).arg(file, Reason);
    case LangLoadStatus::TooShort:
      return OwnTextOf(OwnText::LanguageFileTooShort, language)
          .arg(file)
          .arg(LineCount)
          .arg(kLangLineCount);
    case LangLoadStatus::TooLarge:
      return OwnTextOf(OwnText::LanguageFileTooLarge, language)
          .arg(file)
          .arg(kMaxLanguageFileBytes / 1024);
    case LangLoadStatus::BadCharset:
      return OwnTextOf(OwnText::LanguageFileBadCharset, language).arg(file).arg(kCharsetLine);
  }
  return {};
}

LangLoadResult cLangTable::LoadLanguage(const QString& languagesDir, Language language) {
  return LoadLanguageFile(LanguageFilePath(languagesDir, language));
}

LangLoadResult cLangTable::LoadLanguageFile(const QString& path) {
  // Read no more than a language file can be: a huge file is no language.
  const FileRead file = ReadLimited(QFile::encodeName(path).toStdString(), FileKind::Language);
  LangLoadResult result;
  if (file.status == FileRead::Status::TooLarge) {
    result.Status = LangLoadStatus::TooLarge;
  } else if (!file.Ok()) {
    result.Status = LangLoadStatus::FileMissing;
    result.Reason = QString::fromStdString(file.Why());
  } else {
    result = LoadLanguageBytes(QByteArrayView(file.bytes.data(), qsizetype(file.bytes.size())));
  }
  result.Path = path;
  if (!result.Ok()) result.Message = result.MessageIn(std::nullopt);
  return result;
}

LangLoadResult cLangTable::LoadLanguageBytes(QByteArrayView bytes) {
  const LangFileText file = DecodeLanguageFile(bytes);
  LangLoadResult result;
  result.Encoding = file.Encoding;
  result.LineCount = file.Lines.size();

  // A short file would leave a table of two languages: keep the old one whole.
  if (file.Lines.size() < kLangLineCount) {
    result.Status = LangLoadStatus::TooShort;
    result.Message = result.MessageIn(std::nullopt);
    return result;
  }

  for (int i = 0; i < kLangKnownLines; ++i)
    texts_[i] = i < file.Lines.size() ? file.Lines[i] : QString();
  loaded_ = true;

  if (!file.Charset) {
    result.Status = LangLoadStatus::BadCharset;
    result.Message = result.MessageIn(std::nullopt);
    return result;
  }
  charset_ = *file.Charset;
  return result;
}

void cLangTable::Clear() {
  for (QString& text : texts_) text.clear();
  charset_ = 0;
  loaded_ = false;
}

}  // namespace ostak
