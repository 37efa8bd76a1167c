/*
 * Holds the program's own texts, the ones no language file carries: settings and best-scores file
 * notices, language file errors, and the captions and prompts of the controls dialog. There is one
 * row per OwnText, with one translation per language in kLanguageTable's row order. A
 * static_assert rejects any missing or empty translation at build time. OwnTextOf picks the column
 * from the Language value and scans the rows for the id. Texts keep %1, %2 and %3 places for the
 * caller to fill, and menu and button captions keep their "&" access keys.
 */
#include "shell/lang/OwnTexts.h"

#include <iterator>

namespace ostak {
namespace {

// One message in every language. The array is sized by kLanguageCount, so adding a language row
// makes each row one text short. Aggregate initialisation fills the missing trailing entry with a
// null pointer and still compiles, which is why EveryTextInEveryLanguage checks every slot. Giving
// a row more texts than there are languages is a compile error instead.
struct OwnTextRow {
  // The key that OwnTextOf looks for. The first row with an id wins, so a later row with the same
  // id would never be returned.
  OwnText id;
  // In the language table's order: English, Russian, Swedish, Hungarian,
  // Slovene, German, Spanish, French, Italian.
  const char* texts[kLanguageCount];
};

// One text a line, in the order above.
// clang-format off
constexpr OwnTextRow kRows[] = {
    {OwnText::SettingsRepaired,
     {"Some settings were damaged or missing and have been set back to their defaults: %1.\n"
      "The settings file as it was is kept as %2.",
      "Некоторые настройки были повреждены или отсутствовали и возвращены к значениям по умолчанию: %1.\n"
      "Прежний файл настроек сохранён как %2.",
      "Några inställningar var skadade eller saknades och har återställts till standardvärdena: %1.\n"
      "Den tidigare inställningsfilen har sparats som %2.",
      "Néhány beállítás sérült volt vagy hiányzott, ezért visszaállt az alapértékére: %1.\n"
      "A korábbi beállításfájl másolata: %2.",
      "Nekatere nastavitve so bile poškodovane ali manjkajo in so ponastavljene na privzete vrednosti: %1.\n"
      "Prejšnja datoteka z nastavitvami je shranjena kot %2.",
      "Einige Einstellungen waren beschädigt oder fehlten und wurden auf ihre Standardwerte zurückgesetzt: %1.\n"
      "Die bisherige Einstellungsdatei wurde als %2 aufbewahrt.",
      "Algunos ajustes estaban dañados o faltaban y se han restablecido a sus valores predeterminados: %1.\n"
      "El archivo de ajustes anterior se ha guardado como %2.",
      "Certains réglages étaient endommagés ou manquants et ont été remis à leur valeur par défaut : %1.\n"
      "L’ancien fichier de réglages est conservé sous %2.",
      "Alcune impostazioni erano danneggiate o mancanti e sono state riportate ai valori predefiniti: %1.\n"
      "Il file delle impostazioni precedente è conservato come %2."}},
    {OwnText::SettingMissing,
     {"%1 (missing)",
      "%1 (отсутствует)",
      "%1 (saknas)",
      "%1 (hiányzik)",
      "%1 (manjka)",
      "%1 (fehlt)",
      "%1 (falta)",
      "%1 (manquant)",
      "%1 (mancante)"}},
    {OwnText::SettingsVersionMark,
     {"the settings file's version mark",
      "отметка версии файла настроек",
      "inställningsfilens versionsmärke",
      "a beállításfájl verziójelölése",
      "oznaka različice datoteke z nastavitvami",
      "die Versionsangabe der Einstellungsdatei",
      "la marca de versión del archivo de ajustes",
      "la marque de version du fichier de réglages",
      "il contrassegno di versione del file delle impostazioni"}},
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
    {OwnText::SettingsUnreadable,
     {"The settings file %1 cannot be read: %2.\n"
      "It is left as it is and nothing will be saved over it: the game uses its default "
      "settings until it ends.",
      "Не удаётся прочитать файл настроек %1: %2.\n"
      "Он оставлен как есть, и ничего не будет записано поверх него: до выхода из игры "
      "действуют настройки по умолчанию.",
      "Inställningsfilen %1 kan inte läsas: %2.\n"
      "Den lämnas som den är och ingenting sparas över den: spelet använder "
      "standardinställningarna tills det avslutas.",
      "A(z) %1 beállításfájl nem olvasható: %2.\n"
      "A fájl változatlan marad, és semmi sem íródik felül benne: a játék a bezárásáig az "
      "alapbeállításokat használja.",
      "Datoteke z nastavitvami %1 ni mogoče prebrati: %2.\n"
      "Ostane nespremenjena in nič ne bo shranjeno čeznjo: igra do konca uporablja privzete "
      "nastavitve.",
      "Die Einstellungsdatei %1 kann nicht gelesen werden: %2.\n"
      "Sie bleibt, wie sie ist, und wird nicht überschrieben: Das Spiel verwendet bis zum Ende "
      "seine Standardeinstellungen.",
      "No se puede leer el archivo de ajustes %1: %2.\n"
      "Se deja como está y no se guardará nada encima: el juego usa los ajustes "
      "predeterminados hasta que se cierre.",
      "Le fichier de réglages %1 ne peut pas être lu : %2.\n"
      "Il est laissé tel quel et rien ne sera enregistré par-dessus : le jeu utilise ses "
      "réglages par défaut jusqu’à sa fermeture.",
      "Impossibile leggere il file delle impostazioni %1: %2.\n"
      "Viene lasciato com’è e nulla verrà salvato sopra: il gioco usa le impostazioni "
      "predefinite fino alla chiusura."}},
    {OwnText::SettingsFileDamaged,
     {"The settings file %1 was damaged: no setting could be read from it.\n"
      "The game starts with its default settings; the file as it was is kept as %2.",
      "Файл настроек %1 повреждён: из него не удалось прочитать ни одной настройки.\n"
      "Игра запускается с настройками по умолчанию; прежний файл сохранён как %2.",
      "Inställningsfilen %1 var skadad: ingen inställning kunde läsas ur den.\n"
      "Spelet startar med standardinställningarna; den tidigare filen har sparats som %2.",
      "A(z) %1 beállításfájl sérült volt: egyetlen beállítás sem volt kiolvasható belőle.\n"
      "A játék az alapbeállításokkal indul; a korábbi fájl másolata: %2.",
      "Datoteka z nastavitvami %1 je bila poškodovana: nobene nastavitve ni bilo mogoče "
      "prebrati.\nIgra se začne s privzetimi nastavitvami; prejšnja datoteka je shranjena kot %2.",
      "Die Einstellungsdatei %1 war beschädigt: Keine Einstellung konnte daraus gelesen werden.\n"
      "Das Spiel startet mit seinen Standardeinstellungen; die alte Datei wurde als %2 aufbewahrt.",
      "El archivo de ajustes %1 estaba dañado: no se pudo leer ningún ajuste.\n"
      "El juego empieza con los ajustes predeterminados; el archivo anterior se ha guardado "
      "como %2.",
      "Le fichier de réglages %1 était endommagé : aucun réglage n’a pu y être lu.\n"
      "Le jeu démarre avec ses réglages par défaut ; l’ancien fichier est conservé sous %2.",
      "Il file delle impostazioni %1 era danneggiato: non è stato possibile leggerne alcuna "
      "impostazione.\nIl gioco parte con le impostazioni predefinite; il file precedente è "
      "conservato come %2."}},
    {OwnText::SettingsLinkReplaced,
     {"The settings file %1 was a link to a file outside its folder. That file was left "
      "untouched; the settings are now kept in a file of their own.",
      "Файл настроек %1 был ссылкой на файл вне своей папки. Этот файл не тронут; "
      "настройки теперь хранятся в отдельном файле.",
      "Inställningsfilen %1 var en länk till en fil utanför dess mapp. Den filen lämnades "
      "orörd; inställningarna sparas nu i en egen fil.",
      "A(z) %1 beállításfájl a mappáján kívüli fájlra mutató hivatkozás volt. Az a fájl "
      "érintetlen maradt; a beállítások most saját fájlban vannak.",
      "Datoteka z nastavitvami %1 je bila povezava na datoteko zunaj svoje mape. Ta datoteka je "
      "ostala nedotaknjena; nastavitve so zdaj v lastni datoteki.",
      "Die Einstellungsdatei %1 war ein Verweis auf eine Datei außerhalb ihres Ordners. Diese "
      "Datei blieb unverändert; die Einstellungen stehen jetzt in einer eigenen Datei.",
      "El archivo de ajustes %1 era un enlace a un archivo fuera de su carpeta. Ese archivo no "
      "se ha tocado; los ajustes se guardan ahora en un archivo propio.",
      "Le fichier de réglages %1 était un lien vers un fichier situé hors de son dossier. Ce "
      "fichier n’a pas été modifié ; les réglages sont désormais conservés dans un fichier à part.",
      "Il file delle impostazioni %1 era un collegamento a un file esterno alla sua cartella. "
      "Quel file non è stato toccato; le impostazioni ora sono conservate in un file proprio."}},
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
    {OwnText::ScoresUnreadable,
     {"The best-scores file %1 cannot be read: %2.\n"
      "It is left as it is and nothing will be saved over it; the default table is shown "
      "until the game ends.",
      "Не удаётся прочитать файл рекордов %1: %2.\n"
      "Он оставлен как есть, и ничего не будет записано поверх него; до выхода из игры "
      "показывается таблица по умолчанию.",
      "Topplistefilen %1 kan inte läsas: %2.\n"
      "Den lämnas som den är och ingenting sparas över den; standardlistan visas tills "
      "spelet avslutas.",
      "A(z) %1 ranglistafájl nem olvasható: %2.\n"
      "A fájl változatlan marad, és semmi sem íródik felül benne; a játék bezárásáig az "
      "alapértelmezett lista látszik.",
      "Datoteke z najboljšimi rezultati %1 ni mogoče prebrati: %2.\n"
      "Ostane nespremenjena in nič ne bo shranjeno čeznjo; do konca igre je prikazana "
      "privzeta tabela.",
      "Die Bestenliste %1 kann nicht gelesen werden: %2.\n"
      "Sie bleibt, wie sie ist, und wird nicht überschrieben; bis zum Ende des Spiels wird die "
      "Standardliste gezeigt.",
      "No se puede leer el archivo de mejores puntuaciones %1: %2.\n"
      "Se deja como está y no se guardará nada encima; hasta que se cierre el juego se muestra "
      "la tabla predeterminada.",
      "Le fichier des meilleurs scores %1 ne peut pas être lu : %2.\n"
      "Il est laissé tel quel et rien ne sera enregistré par-dessus ; le tableau par défaut est "
      "affiché jusqu’à la fermeture du jeu.",
      "Impossibile leggere il file dei migliori punteggi %1: %2.\n"
      "Viene lasciato com’è e nulla verrà salvato sopra; fino alla chiusura del gioco viene "
      "mostrata la tabella predefinita."}},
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
    {OwnText::ControlsMenu,
     {"Con&trols...",
      "&Клавиши...",
      "T&angenter...",
      "Billent&yűk...",
      "Tip&ke...",
      "&Tastenbelegung...",
      "T&eclas...",
      "Touch&es...",
      "&Tasti..."}},
    {OwnText::ControlsTitle,
     {"Controls",
      "Клавиши и кнопки",
      "Tangenter och knappar",
      "Billentyűk és gombok",
      "Tipke in gumbi",
      "Tastenbelegung",
      "Teclas y botones",
      "Touches et boutons",
      "Tasti e pulsanti"}},
    {OwnText::ControlsHint,
     {"Click an entry, then press the key you want for it. Each action takes up to two keys.",
      "Щёлкните поле и нажмите нужную клавишу. Каждому действию можно назначить до двух клавиш.",
      "Klicka på en ruta och tryck sedan på den tangent du vill ha. Varje handling kan ha upp till två tangenter.",
      "Kattintson egy mezőre, majd nyomja le a kívánt billentyűt. Minden művelethez legfeljebb két billentyű tartozhat.",
      "Kliknite polje in nato pritisnite želeno tipko. Vsako dejanje ima lahko največ dve tipki.",
      "Klicken Sie auf ein Feld und drücken Sie dann die gewünschte Taste. Jede Aktion kann bis zu zwei Tasten haben.",
      "Haga clic en una casilla y pulse la tecla que desee. Cada acción admite hasta dos teclas.",
      "Cliquez sur une case, puis appuyez sur la touche voulue. Chaque action accepte jusqu’à deux touches.",
      "Fate clic su una casella, poi premete il tasto desiderato. Ogni azione accetta fino a due tasti."}},
    {OwnText::ControlsMoveLeft,
     {"Move left",
      "Сдвиг влево",
      "Flytta vänster",
      "Mozgatás balra",
      "Premik levo",
      "Nach links",
      "Mover a la izquierda",
      "Déplacer à gauche",
      "Sposta a sinistra"}},
    {OwnText::ControlsMoveRight,
     {"Move right",
      "Сдвиг вправо",
      "Flytta höger",
      "Mozgatás jobbra",
      "Premik desno",
      "Nach rechts",
      "Mover a la derecha",
      "Déplacer à droite",
      "Sposta a destra"}},
    {OwnText::ControlsTurn,
     {"Turn",
      "Поворот",
      "Vrid",
      "Forgatás",
      "Zasuk",
      "Drehen",
      "Girar",
      "Tourner",
      "Ruota"}},
    {OwnText::ControlsMoveDown,
     {"Move down",
      "Сдвиг вниз",
      "Flytta ned",
      "Mozgatás le",
      "Premik dol",
      "Nach unten",
      "Bajar",
      "Descendre",
      "Sposta giù"}},
    {OwnText::ControlsDrop,
     {"Drop",
      "Сброс фигуры",
      "Släpp",
      "Ledobás",
      "Spust",
      "Fallen lassen",
      "Soltar",
      "Lâcher",
      "Lascia cadere"}},
    {OwnText::ControlsPause,
     {"Pause",
      "Пауза",
      "Paus",
      "Szünet",
      "Premor",
      "Pause",
      "Pausa",
      "Pause",
      "Pausa"}},
    {OwnText::ControlsGamePad,
     {"Game pad",
      "Геймпад",
      "Handkontroll",
      "Játékvezérlő",
      "Igralni plošček",
      "Gamepad",
      "Mando",
      "Manette",
      "Gamepad"}},
    {OwnText::ControlsPadButton,
     {"Button %1",
      "Кнопка %1",
      "Knapp %1",
      "%1. gomb",
      "Gumb %1",
      "Taste %1",
      "Botón %1",
      "Bouton %1",
      "Pulsante %1"}},
    {OwnText::ControlsPressKey,
     {"Press the key for %1. Esc leaves it as it was.",
      "Нажмите клавишу для действия «%1». Esc оставляет всё как было.",
      "Tryck på tangenten för %1. Esc lämnar den som den var.",
      "Nyomja le a(z) „%1” billentyűjét. Az Esc mindent változatlanul hagy.",
      "Pritisnite tipko za %1. Esc pusti, kot je bilo.",
      "Drücken Sie die Taste für „%1“. Esc lässt sie, wie sie war.",
      "Pulse la tecla para «%1». Esc la deja como estaba.",
      "Appuyez sur la touche pour « %1 ». Échap la laisse telle quelle.",
      "Premete il tasto per «%1». Esc lo lascia com’era."}},
    {OwnText::ControlsPressButton,
     {"Press the game-pad button for %1. Esc leaves it as it was.",
      "Нажмите кнопку геймпада для действия «%1». Esc оставляет всё как было.",
      "Tryck på handkontrollens knapp för %1. Esc lämnar den som den var.",
      "Nyomja meg a játékvezérlő gombját ehhez: „%1”. Az Esc mindent változatlanul hagy.",
      "Pritisnite gumb ploščka za %1. Esc pusti, kot je bilo.",
      "Drücken Sie die Gamepad-Taste für „%1“. Esc lässt sie, wie sie war.",
      "Pulse el botón del mando para «%1». Esc lo deja como estaba.",
      "Appuyez sur le bouton de la manette pour « %1 ». Échap le laisse tel quel.",
      "Premete il pulsante del gamepad per «%1». Esc lo lascia com’era."}},
    {OwnText::ControlsKeyTaken,
     {"%1 is already used for %2.",
      "Клавиша %1 уже назначена действию «%2».",
      "%1 används redan för %2.",
      "A(z) %1 már foglalt: %2.",
      "Tipka %1 je že uporabljena za %2.",
      "%1 ist schon mit „%2“ belegt.",
      "%1 ya se usa para «%2».",
      "%1 sert déjà pour « %2 ».",
      "%1 è già usato per «%2»."}},
    {OwnText::ControlsButtonTaken,
     {"Button %1 is already used for %2.",
      "Кнопка %1 уже назначена действию «%2».",
      "Knapp %1 används redan för %2.",
      "A(z) %1. gomb már foglalt: %2.",
      "Gumb %1 je že uporabljen za %2.",
      "Taste %1 ist schon mit „%2“ belegt.",
      "El botón %1 ya se usa para «%2».",
      "Le bouton %1 sert déjà pour « %2 ».",
      "Il pulsante %1 è già usato per «%2»."}},
    {OwnText::ControlsMenuKey,
     {"%1 is needed by the menus and cannot be taken.",
      "Клавиша %1 нужна меню, её нельзя назначить.",
      "%1 behövs av menyerna och kan inte användas.",
      "A(z) %1 billentyű a menüké, nem foglalható le.",
      "Tipko %1 potrebujejo meniji, zato je ni mogoče uporabiti.",
      "%1 wird von den Menüs gebraucht und kann nicht belegt werden.",
      "%1 lo necesitan los menús y no se puede asignar.",
      "%1 est réservée aux menus et ne peut pas être prise.",
      "%1 serve ai menu e non può essere assegnato."}},
    {OwnText::ControlsKeyUnusable,
     {"%1 cannot be used in the game.",
      "Клавишу %1 нельзя использовать в игре.",
      "%1 kan inte användas i spelet.",
      "A(z) %1 billentyű nem használható a játékban.",
      "Tipke %1 ni mogoče uporabiti v igri.",
      "%1 kann im Spiel nicht verwendet werden.",
      "%1 no se puede usar en el juego.",
      "%1 ne peut pas servir dans le jeu.",
      "%1 non può essere usato nel gioco."}},
    {OwnText::ControlsLastKey,
     {"%1 needs at least one key.",
      "Действию «%1» нужна хотя бы одна клавиша.",
      "%1 behöver minst en tangent.",
      "A(z) „%1” műveletnek legalább egy billentyű kell.",
      "%1 potrebuje vsaj eno tipko.",
      "„%1“ braucht mindestens eine Taste.",
      "«%1» necesita al menos una tecla.",
      "« %1 » a besoin d’au moins une touche.",
      "«%1» ha bisogno di almeno un tasto."}},
    {OwnText::ControlsNoPad,
     {"No game pad answers. Plug one in to choose its buttons.",
      "Геймпад не отвечает. Подключите его, чтобы выбрать кнопки.",
      "Ingen handkontroll svarar. Anslut en för att välja dess knappar.",
      "Nem válaszol játékvezérlő. Csatlakoztasson egyet a gombjai kiválasztásához.",
      "Noben igralni plošček se ne odziva. Priključite ga, da izberete njegove gumbe.",
      "Kein Gamepad antwortet. Schließen Sie eines an, um seine Tasten zu wählen.",
      "No responde ningún mando. Conecte uno para elegir sus botones.",
      "Aucune manette ne répond. Branchez-en une pour choisir ses boutons.",
      "Nessun gamepad risponde. Collegatene uno per sceglierne i pulsanti."}},
    {OwnText::ControlsRestore,
     {"&Restore Defaults",
      "&По умолчанию",
      "&Återställ standard",
      "&Alapértékek",
      "&Privzete nastavitve",
      "&Standard wiederherstellen",
      "&Restaurar valores predeterminados",
      "&Rétablir les valeurs par défaut",
      "&Ripristina predefiniti"}},
    {OwnText::ControlsRemoveKey,
     {"Re&move Key",
      "&Убрать клавишу",
      "&Ta bort tangent",
      "Billentyű &törlése",
      "&Odstrani tipko",
      "Taste &entfernen",
      "&Quitar tecla",
      "Re&tirer la touche",
      "Ri&muovi tasto"}},
};
// clang-format on

// A row with a text too few would show an empty message in that language.
constexpr bool EveryTextInEveryLanguage() {
  // Checks every slot of every row at compile time. It rejects null (a translation left out at the
  // end of a row) and "" (one written but empty).
  for (const OwnTextRow& row : kRows)
    for (const char* text : row.texts)
      if (!text || !*text) return false;
  // Reached only when all rows pass, so the static_assert below holds.
  return true;
}
// Stops the build on the first row with an absent or empty translation, so no language can show an
// empty message or caption.
static_assert(EveryTextInEveryLanguage(), "every own text needs a column for every language");

}  // namespace

// The column is the Language value, which equals the row index in kLanguageTable because
// LanguageRowsComplete enforces id == i. For example, SettingMissing with Language::German gives
// column 5, "%1 (fehlt)". No language (std::nullopt) gives column 0, the English text. The literal
// is decoded as UTF-8 because most columns hold letters outside Latin-1.
QString OwnTextOf(OwnText text, std::optional<Language> language) {
  // A Language always lies within 0..kLanguageCount - 1, since the table has one row per
  // enumerator, so the column always indexes inside texts.
  const int column = language ? static_cast<int>(*language) : 0;
  // A linear scan in row order on each call. Row order does not matter for the result, only the id
  // does.
  for (const OwnTextRow& row : kRows)
    if (row.id == text) return QString::fromUtf8(row.texts[column]);
  // An OwnText value with no row gives an empty string. Nothing here checks that every enumerator
  // has a row.
  return {};
}

}  // namespace ostak
