#include "shell/lang/OwnTexts.h"

#include <iterator>

namespace ostak {
namespace {

struct OwnTextRow {
  OwnText id;
  // In the language table's order: English, Russian, Swedish, Hungarian,
  // Slovene, German, Spanish, French, Italian.
  const char* texts[kLanguageCount];
};

// One text a line, in the order above.
// clang-format off
constexpr OwnTextRow kRows[] = {
    {OwnText::SettingsRepaired,
     {"Some settings were damaged and have been set back to their defaults: %1.\n"
      "The settings file as it was is kept as %2.",
      "Некоторые настройки были повреждены и возвращены к значениям по умолчанию: %1.\n"
      "Прежний файл настроек сохранён как %2.",
      "Några inställningar var skadade och har återställts till standardvärdena: %1.\n"
      "Den tidigare inställningsfilen har sparats som %2.",
      "Néhány beállítás sérült volt, ezért visszaállt az alapértékére: %1.\n"
      "A korábbi beállításfájl másolata: %2.",
      "Nekatere nastavitve so bile poškodovane in so ponastavljene na privzete vrednosti: %1.\n"
      "Prejšnja datoteka z nastavitvami je shranjena kot %2.",
      "Einige Einstellungen waren beschädigt und wurden auf ihre Standardwerte zurückgesetzt: %1.\n"
      "Die bisherige Einstellungsdatei wurde als %2 aufbewahrt.",
      "Algunos ajustes estaban dañados y se han restablecido a sus valores predeterminados: %1.\n"
      "El archivo de ajustes anterior se ha guardado como %2.",
      "Certains réglages étaient endommagés et ont été remis à leur valeur par défaut : %1.\n"
      "L’ancien fichier de réglages est conservé sous %2.",
      "Alcune impostazioni erano danneggiate e sono state riportate ai valori predefiniti: %1.\n"
      "Il file delle impostazioni precedente è conservato come %2."}},
    {OwnText::SettingsNotSaved,
     {"The settings could not be saved to %1. They stay in effect until the program ends.",
      "Не удалось сохранить настройки в %1. Они действуют до завершения программы.",
      "Inställningarna kunde inte sparas i %1. De gäller tills programmet avslutas.",
      "A beállításokat nem sikerült menteni ide: %1. A program bezárásáig érvényben maradnak.",
      "Nastavitev ni bilo mogoče shraniti v %1. Veljajo do konca programa.",
      "Die Einstellungen konnten nicht in %1 gespeichert werden. Sie gelten weiter, bis das Programm endet.",
      "No se pudieron guardar los ajustes en %1. Seguirán vigentes hasta que se cierre el programa.",
      "Les réglages n’ont pas pu être enregistrés dans %1. Ils restent en vigueur jusqu’à la fermeture du programme.",
      "Non è stato possibile salvare le impostazioni in %1. Restano valide fino alla chiusura del programma."}},
    {OwnText::ScoresRepaired,
     {"The best-scores file %1 was damaged. Every entry that could be read was kept; "
      "the file as it was is kept as %2.",
      "Файл рекордов %1 был повреждён. Все читаемые записи сохранены; прежний файл сохранён как %2.",
      "Topplistefilen %1 var skadad. Alla poster som kunde läsas har behållits; "
      "den tidigare filen har sparats som %2.",
      "A(z) %1 ranglistafájl sérült volt. Minden olvasható bejegyzés megmaradt; "
      "a korábbi fájl másolata: %2.",
      "Datoteka z najboljšimi rezultati %1 je bila poškodovana. Vsi berljivi vnosi so ohranjeni; "
      "prejšnja datoteka je shranjena kot %2.",
      "Die Bestenliste %1 war beschädigt. Alle lesbaren Einträge wurden übernommen; "
      "die alte Datei wurde als %2 aufbewahrt.",
      "El archivo de mejores puntuaciones %1 estaba dañado. Se han conservado todas las entradas "
      "legibles; el archivo anterior se ha guardado como %2.",
      "Le fichier des meilleurs scores %1 était endommagé. Toutes les entrées lisibles ont été "
      "conservées ; l’ancien fichier est conservé sous %2.",
      "Il file dei migliori punteggi %1 era danneggiato. Tutte le voci leggibili sono state "
      "conservate; il file precedente è conservato come %2."}},
    {OwnText::ScoresLinkReplaced,
     {"The best-scores file %1 was a link to a file outside the scores folder. That file was left "
      "untouched; the table is now kept in a file of its own.",
      "Файл рекордов %1 был ссылкой на файл вне папки рекордов. Этот файл не тронут; "
      "таблица теперь хранится в отдельном файле.",
      "Topplistefilen %1 var en länk till en fil utanför mappen för topplistor. Den filen lämnades "
      "orörd; listan sparas nu i en egen fil.",
      "A(z) %1 ranglistafájl a ranglisták mappáján kívüli fájlra mutató hivatkozás volt. Az a fájl "
      "érintetlen maradt; a lista most saját fájlban van.",
      "Datoteka z najboljšimi rezultati %1 je bila povezava na datoteko zunaj mape z rezultati. "
      "Ta datoteka je ostala nedotaknjena; tabela je zdaj v lastni datoteki.",
      "Die Bestenliste %1 war ein Verweis auf eine Datei außerhalb des Bestenlisten-Ordners. Diese "
      "Datei blieb unverändert; die Liste steht jetzt in einer eigenen Datei.",
      "El archivo de mejores puntuaciones %1 era un enlace a un archivo fuera de la carpeta de "
      "puntuaciones. Ese archivo no se ha tocado; la tabla se guarda ahora en un archivo propio.",
      "Le fichier des meilleurs scores %1 était un lien vers un fichier situé hors du dossier des "
      "scores. Ce fichier n’a pas été modifié ; le tableau est désormais conservé dans un fichier à part.",
      "Il file dei migliori punteggi %1 era un collegamento a un file esterno alla cartella dei "
      "punteggi. Quel file non è stato toccato; la tabella ora è conservata in un file proprio."}},
    {OwnText::ScoresNotSaved,
     {"The best scores could not be saved to %1: %2",
      "Не удалось сохранить рекорды в %1: %2",
      "Topplistan kunde inte sparas i %1: %2",
      "A ranglistát nem sikerült menteni ide: %1: %2",
      "Najboljših rezultatov ni bilo mogoče shraniti v %1: %2",
      "Die Bestenliste konnte nicht in %1 gespeichert werden: %2",
      "No se pudieron guardar las mejores puntuaciones en %1: %2",
      "Les meilleurs scores n’ont pas pu être enregistrés dans %1 : %2",
      "Non è stato possibile salvare i migliori punteggi in %1: %2"}},
    {OwnText::LanguageFileUnreadable,
     {"The language file %1 cannot be read: %2",
      "Не удаётся прочитать языковой файл %1: %2",
      "Språkfilen %1 kan inte läsas: %2",
      "A(z) %1 nyelvi fájl nem olvasható: %2",
      "Jezikovne datoteke %1 ni mogoče prebrati: %2",
      "Die Sprachdatei %1 kann nicht gelesen werden: %2",
      "No se puede leer el archivo de idioma %1: %2",
      "Le fichier de langue %1 ne peut pas être lu : %2",
      "Impossibile leggere il file di lingua %1: %2"}},
    {OwnText::LanguageFileTooShort,
     {"The language file %1 has %2 lines instead of %3.",
      "Языковой файл %1 содержит %2 строк вместо %3.",
      "Språkfilen %1 har %2 rader i stället för %3.",
      "A(z) %1 nyelvi fájl %2 sorból áll %3 helyett.",
      "Jezikovna datoteka %1 ima %2 vrstic namesto %3.",
      "Die Sprachdatei %1 hat %2 Zeilen statt %3.",
      "El archivo de idioma %1 tiene %2 líneas en lugar de %3.",
      "Le fichier de langue %1 compte %2 lignes au lieu de %3.",
      "Il file di lingua %1 ha %2 righe invece di %3."}},
    {OwnText::LanguageFileTooLarge,
     {"The language file %1 is larger than %2 KiB and was not read.",
      "Языковой файл %1 больше %2 КиБ и не был прочитан.",
      "Språkfilen %1 är större än %2 KiB och lästes inte.",
      "A(z) %1 nyelvi fájl nagyobb, mint %2 KiB, ezért nem lett beolvasva.",
      "Jezikovna datoteka %1 je večja od %2 KiB in ni bila prebrana.",
      "Die Sprachdatei %1 ist größer als %2 KiB und wurde nicht gelesen.",
      "El archivo de idioma %1 ocupa más de %2 KiB y no se ha leído.",
      "Le fichier de langue %1 dépasse %2 Kio et n’a pas été lu.",
      "Il file di lingua %1 supera %2 KiB e non è stato letto."}},
    {OwnText::LanguageFileBadCharset,
     {"\"%1\": line %2 of the language file is not a character set number.",
      "«%1»: строка %2 языкового файла не является номером набора символов.",
      "\"%1\": rad %2 i språkfilen är inget teckenuppsättningsnummer.",
      "„%1”: a nyelvi fájl %2. sora nem karakterkészlet-szám.",
      "»%1«: vrstica %2 jezikovne datoteke ni številka nabora znakov.",
      "„%1“: Zeile %2 der Sprachdatei ist keine Zeichensatznummer.",
      "«%1»: la línea %2 del archivo de idioma no es un número de juego de caracteres.",
      "« %1 » : la ligne %2 du fichier de langue n’est pas un numéro de jeu de caractères.",
      "«%1»: la riga %2 del file di lingua non è un numero di set di caratteri."}},
};
// clang-format on

// A row with a text too few would show an empty message in that language.
constexpr bool EveryTextInEveryLanguage() {
  for (const OwnTextRow& row : kRows)
    for (const char* text : row.texts)
      if (!text || !*text) return false;
  return true;
}
static_assert(EveryTextInEveryLanguage(), "every own text needs a column for every language");

}  // namespace

QString OwnTextOf(OwnText text, std::optional<Language> language) {
  const int column = language ? static_cast<int>(*language) : 0;
  for (const OwnTextRow& row : kRows)
    if (row.id == text) return QString::fromUtf8(row.texts[column]);
  return {};
}

}  // namespace ostak
