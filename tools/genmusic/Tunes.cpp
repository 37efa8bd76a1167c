// The ten default tunes. All melodies and harmonies here are our own.
#include "tools/genmusic/Arranger.h"

namespace ostak::genmusic {

namespace {

// General MIDI programs, 0-based
enum Program {
  // Unscoped, so each name converts to int wherever a program number is stored. Only the programs
  // these tunes use are named, which is why the values skip.
  Piano = 0,
  EPiano1 = 4,
  EPiano2 = 5,
  Celesta = 8,
  MusicBox = 10,
  Vibraphone = 11,
  Marimba = 12,
  Accordion = 21,
  NylonGuitar = 24,
  SteelGuitar = 25,
  AcousticBass = 32,
  FingerBass = 33,
  FretlessBass = 35,
  Violin = 40,
  Cello = 42,
  Contrabass = 43,
  Pizzicato = 45,
  Strings = 48,
  SlowStrings = 49,
  Trumpet = 56,
  Tuba = 58,
  FrenchHorn = 60,
  BrassSection = 61,
  AltoSax = 65,
  Oboe = 68,
  Bassoon = 70,
  Clarinet = 71,
  Flute = 73,
  PanFlute = 75,
  Ocarina = 79,
  WarmPad = 89,
  Kalimba = 108,
  Fiddle = 110,
};

// Every form below opens with this Play of section "I", whose melody string is empty in all ten
// tunes. drums defaults to 1; Arioso and January pass 0 and Corsair passes 2.
Play Intro(int drums = 1) { return Play{.section = "I", .drums = drums}; }

// Each builder fills and returns its own Tune by value and shares no state with the others. A
// section row holds a name, a chord string and a melody string. form is a list of Plays that name
// those sections, running from the intro to "E" in every tune.
Tune Aquarell() {
  Tune t;
  // main writes each tune to OUTDIR/music under this name. Every tune therefore needs a different
  // file, or a later tune replaces an earlier one.
  t.file = "aquarell.mid";
  t.title = "Aquarell";
  t.bpm = 84;
  // sharps follows the key of the chords and goes negative for flats. D major takes 2, F major -1
  // (Arioso) and Bb major -2 (Serenade). Minor tunes take the count of their relative major, so D
  // minor is -1 and E minor is 1.
  t.sharps = 2;
  t.leads = {Flute, Clarinet};
  t.chords = Piano;
  t.bass = AcousticBass;
  t.pad = Strings;
  t.style = Style::Arpeggio;
  t.levelDb = 0.8;
  // Adjacent string literals are joined at compile time, so a melody split over lines is one
  // string; the trailing '|' keeps a bar mark at each seam. The A, B and E sections pair one
  // space-separated chord token with each '|'-separated bar, and a comma pair such as 'G,A' shares
  // one bar, so A has eight of each. If q, e, h, w and s are read as quarter, eighth, half, whole
  // and sixteenth, with a dot adding half again, then 'F#5q. E5e D5q A4q' sums to 1.5+0.5+1+1 = 4
  // beats.
  t.sections = {
      {"I", "D G,A", ""},
      {"A", "D Bm G A D F#m G,A D",
       "F#5q. E5e D5q A4q | B4q. C#5e D5q F#5q | G5h B5q G5q | E5q. F#5e E5q C#5q |"
       "D5q. E5e F#5q A5q | A5q G5e F#5e E5q C#5q | B4q D5q C#5q E5q | D5h. rq"},
      {"B", "G A F#m Bm Em A D/F#,G A7",
       "B5q. A5e G5q D5q | C#5q. D5e E5h | A5q. G5e F#5q C#5q | D5q. C#5e B4h |"
       "G5q. F#5e E5q B4q | C#5q E5q A5h | F#5q A5q G5q B5q | A5h. G5q"},
      {"E", "G,A D", "B4q D5q C#5q E5q | D5w"},
  };
  // Designated initializers must follow Play's member order. That is why every row puts .section
  // first and keeps .lead, .lead2, .octave, .drums, .pad and .fill in that relative order; a
  // swapped pair does not compile.
  t.form = {Intro(),
            {.section = "A", .drums = 1},
            {.section = "A", .drums = 1, .pad = true},
            {.section = "B", .drums = 1, .pad = true},
            {.section = "A", .lead = 1, .drums = 1},
            {.section = "B", .lead = 1, .octave = -1, .drums = 1, .pad = true},
            {.section = "A", .drums = 1, .pad = true},
            {.section = "E", .drums = 1, .pad = true}};
  return t;
}

Tune Arioso() {
  Tune t;
  t.file = "arioso.mid";
  t.title = "Arioso";
  t.bpm = 66;
  t.sharps = -1;
  t.leads = {Oboe, Violin};
  t.chords = Strings;
  t.bass = Contrabass;
  t.pad = SlowStrings;
  t.style = Style::Ballad;
  t.levelDb = -1.8;
  t.sections = {
      {"I", "F C7", ""},
      {"A", "F C/E Dm Bb F/C,C7 F Bb,C F",
       "C5h A4q. Bb4e | C5q. D5e E5q G5q | F5h. E5e D5e | D5q. C5e Bb4h |"
       "A4q C5q Bb4q G4q | A4h. C5q | D5q F5q E5q C5q | F5w"},
      {"B", "Dm Am Bb F Gm C Dm,Gm7 C7",
       "A5q. G5e F5q D5q | E5q. F5e E5q C5q | D5q. E5e F5q Bb5q | A5h. F5q |"
       "G5q. A5e Bb5q D5q | E5h. C5q | F5q A5q Bb5q D5q | C5h E5q G5q"},
      {"E", "Bb,C F", "D5q F5q E5q G5q | F5w"},
  };
  // Arioso keeps drums at 0 through the intro and the first A, and drops back to 0 for the closing
  // E.
  t.form = {Intro(0),
            {.section = "A", .drums = 0},
            {.section = "B", .drums = 1},
            {.section = "A", .lead = 1, .drums = 1, .pad = true},
            {.section = "B", .lead = 1, .drums = 1, .pad = true},
            {.section = "A", .drums = 1},
            {.section = "E", .drums = 0, .pad = true}};
  return t;
}

Tune Butterfly() {
  Tune t;
  t.file = "butrfly.mid";
  t.title = "Butterfly";
  // The A melody fits four sixteenths, a quarter, two eighths and a quarter into each bar:
  // 4×0.25+1+2×0.5+1 = 4 beats.
  t.bpm = 138;
  t.sharps = 3;
  t.leads = {Clarinet, Flute};
  t.chords = NylonGuitar;
  t.bass = FretlessBass;
  t.pad = Strings;
  t.style = Style::Pop;
  t.levelDb = -1.3;
  t.sections = {
      {"I", "A E", ""},
      {"A", "A E D E A F#m D,E A",
       "E5s F#5s E5s C#5s A4q C#5e E5e A5q | G#5s A5s G#5s E5s B4q E5e G#5e B5q |"
       "A5s B5s A5s F#5s D5q F#5e A5e D6q | B5q. A5e G#5q E5q |"
       "C#6s D6s C#6s A5s E5q A5e C#6e E6q | C#6q. B5e A5q F#5q | F#5q A5q G#5q B5q | A5h. rq"},
      {"B", "D A Bm E C#m F#m Bm,E E7",
       "F#5q. E5e D5q F#5q | E5h C#5q A4q | D5q. C#5e B4q D5q | E5h. G#5q |"
       "G#5q. F#5e E5q C#5q | A5q. G#5e F#5q C#5q | D5q F#5q E5q G#5q | B5q G#5q E5q D5q"},
      {"E", "D,E A", "F#5q A5q G#5q B5q | A5w"},
  };
  // From the third Play on, drums stays at 2, and fill is set on three of the eight Plays.
  t.form = {Intro(1),
            {.section = "A", .drums = 1},
            {.section = "A", .lead = 1, .drums = 2, .fill = true},
            {.section = "B", .drums = 2},
            {.section = "A", .drums = 2, .fill = true},
            {.section = "B", .lead = 1, .drums = 2, .pad = true},
            {.section = "A", .lead = 1, .drums = 2, .pad = true, .fill = true},
            {.section = "E", .drums = 2}};
  return t;
}

Tune Corsair() {
  Tune t;
  t.file = "corsair.mid";
  t.title = "Corsair";
  t.bpm = 126;
  t.sharps = -1;
  // Corsair's sharps is -1, the same as F major's, so minor is the only field here that marks D
  // minor.
  t.minor = true;
  t.leads = {FrenchHorn, Trumpet};
  t.chords = BrassSection;
  t.bass = FingerBass;
  t.pad = Strings;
  t.style = Style::Pop;
  t.levelDb = -3.0;
  t.sections = {
      {"I", "Dm Bb C A", ""},
      {"A", "Dm Dm Bb C Dm Gm A7 Dm",
       "D5q. D5e F5q A5q | D6h. C6e A5e | Bb5q. A5e F5q D5q | E5h. C5q |"
       "D5q. E5e F5q D5q | G5q. A5e Bb5q G5q | A5q C#6q E6q C#6q | D6h. rq"},
      {"B", "F C Gm Dm Bb F Gm,A A",
       "C6q. A5e F5q A5q | G5q. F5e E5q C5q | D5q. G5e Bb5q D6q | A5h. F5q |"
       "F5q. G5e Bb5q D6q | C6h. A5q | Bb5q G5q A5q C#6q | E5q. C#5e A4h"},
      {"E", "Gm,A Dm", "Bb5q G5q A5q C#6q | D6w"},
  };
  t.form = {Intro(2),
            {.section = "A", .drums = 2},
            {.section = "A", .lead = 1, .drums = 2, .fill = true},
            {.section = "B", .drums = 2, .pad = true},
            {.section = "A", .drums = 1},
            {.section = "B", .lead = 1, .drums = 2, .pad = true, .fill = true},
            {.section = "A", .lead = 1, .drums = 2, .pad = true},
            {.section = "E", .drums = 2, .pad = true}};
  return t;
}

Tune Dance() {
  Tune t;
  t.file = "dance.mid";
  t.title = "Dance";
  t.bpm = 132;
  t.sharps = 1;
  t.leads = {Accordion, Fiddle};
  t.chords = SteelGuitar;
  t.bass = AcousticBass;
  t.pad = Strings;
  t.style = Style::OomPah;
  t.levelDb = 0.6;
  // The bars of A are built mostly from eighths. Bar 1 is six eighths and a quarter (3+1), and bar
  // 8, 'G5q D5q G4h', is 1+1+2.
  t.sections = {
      {"I", "G D7", ""},
      {"A", "G D G C,D G Em Am,D G",
       "D5e G5e B5e G5e D5e G5e B5q | A5e F#5e D5e F#5e A5q D6q | B5e A5e G5e A5e B5q G5q |"
       "E5e G5e C6e G5e F#5e A5e D6e A5e | G5e B5e D6e B5e G5q D5q | E5e G5e B5e G5e E5q B4q |"
       "C5e E5e A5e C6e A5e F#5e D5e F#5e | G5q D5q G4h"},
      {"B", "Em Bm C D Em Bm C,D D7",
       "B5q. A5e G5q E5q | F#5q. E5e D5q B4q | C5e E5e G5e C6e E6q C6q | D6q. C6e A5q F#5q |"
       "E5e F#5e G5e A5e B5q E6q | D6q. B5e F#5q D5q | E5q G5q F#5q A5q | D6h C6q A5q"},
      {"E", "Am,D G", "C5e E5e A5e C6e A5e F#5e D5e F#5e | G5w"},
  };
  // At nine Plays, this is the longest form here, and A is played five times.
  t.form = {Intro(1),
            {.section = "A", .drums = 1},
            {.section = "A", .lead = 1, .drums = 2, .fill = true},
            {.section = "B", .drums = 2},
            {.section = "A", .drums = 2},
            {.section = "B", .lead = 1, .drums = 2, .fill = true},
            {.section = "A", .drums = 1, .pad = true},
            {.section = "A", .lead = 1, .drums = 2, .pad = true},
            {.section = "E", .drums = 2}};
  return t;
}

Tune Dialogue() {
  Tune t;
  t.file = "dialogue.mid";
  t.title = "Dialogue";
  t.bpm = 96;
  // Dialogue sets no sharps. Its chords centre on A minor, which has none.
  t.minor = true;
  // The form pairs lead with lead2 as 0 with 1 or as 2 with 3, and every value is a valid position
  // among these four programs.
  t.leads = {Flute, Cello, Oboe, Bassoon};
  t.chords = Piano;
  t.bass = Pizzicato;
  t.pad = Strings;
  t.style = Style::Arpeggio;
  t.levelDb = -0.9;
  // two voices answer each other every two bars
  t.sections = {
      {"I", "Am E", ""},
      {"A", "Am E Am G C G Dm,E Am",
       "@1 E5q. D5e C5q A4q | B4q. C5e B4q G#4q | @2 A3q. B3e C4q E4q | D4q. C4e B3q G3q |"
       "@1 G5q. F5e E5q C5q | D5q. E5e D5q B4q | @2 F3q A3q G#3q B3q | A3h. rq"},
      {"B", "F C G Am F C Dm,E E7",
       "@1 A5q. G5e F5q C5q | E5q. D5e C5h | @2 B3q. A3e G3q D4q | C4q. B3e A3h |"
       "@1 F5e G5e A5e C6e A5q F5q | G5e E5e C5e E5e G5h | @2 D4q F4q E4q G#3q | B3q D4q E4h"},
      {"E", "Dm,E Am", "@2 D4q F4q E4q B3q | @1 A4w"},
  };
  // Every Play here sets both lead and lead2. In the melodies, '@1' bars lie around the fifth
  // octave and '@2' bars around the third and fourth, so the two parts stay an octave or more
  // apart.
  t.form = {Intro(1),
            {.section = "A", .lead = 0, .lead2 = 1, .drums = 1},
            {.section = "B", .lead = 0, .lead2 = 1, .drums = 1},
            {.section = "A", .lead = 2, .lead2 = 3, .drums = 2, .pad = true},
            {.section = "B", .lead = 2, .lead2 = 3, .drums = 2, .pad = true, .fill = true},
            {.section = "A", .lead = 0, .lead2 = 1, .drums = 1, .pad = true},
            {.section = "B", .lead = 0, .lead2 = 1, .drums = 1},
            {.section = "E", .lead = 0, .lead2 = 1, .drums = 1, .pad = true}};
  return t;
}

Tune January() {
  Tune t;
  t.file = "january.mid";
  t.title = "January";
  t.bpm = 72;
  t.sharps = 1;
  t.minor = true;
  t.leads = {Celesta, MusicBox, Flute};
  t.chords = Piano;
  t.bass = AcousticBass;
  t.pad = WarmPad;
  t.style = Style::Arpeggio;
  t.levelDb = 3.9;
  t.sections = {
      {"I", "Em C", ""},
      {"A", "Em C G D Em Am B7 Em",
       "B5q. G5e E5q G5q | C6q. B5e G5q E5q | D5q. G5e B5q D6q | A5h. rq |"
       "G5q. F#5e E5q B4q | C5q. E5e A5q C6q | B5q. A5e F#5q D#5q | E5h. rq"},
      {"B", "C G Am Em C G/B Am,B7 B7",
       "G5q. A5e G5q E5q | D5h. B4q | C5q. D5e E5q A5q | G5h. rq |"
       "E6q. D6e C6q G5q | D6q. B5e G5q D5q | C6q A5q B5q D#5q | F#5h. rq"},
      {"E", "Am,B7 Em", "C6q A5q B5q D#5q | E5w"},
  };
  // lead is set to 2 with octave -1 for the second A and B, and to 1 for the last A and E.
  t.form = {Intro(0),
            {.section = "A", .drums = 0, .pad = true},
            {.section = "B", .drums = 1, .pad = true},
            {.section = "A", .lead = 2, .octave = -1, .drums = 1},
            {.section = "B", .lead = 2, .octave = -1, .drums = 1, .pad = true},
            {.section = "A", .lead = 1, .drums = 1, .pad = true},
            {.section = "E", .lead = 1, .drums = 0, .pad = true}};
  return t;
}

Tune JustAWaltz() {
  Tune t;
  t.file = "jstvalse.mid";
  t.title = "Just a Waltz";
  t.bpm = 168;
  // beats is set only in this tune. Every bar below counts three beats ('C5h A4q' is 2+1 and the
  // rest 'rh.' is 3), and both A and B run sixteen bars against sixteen chord tokens.
  t.beats = 3;
  t.sharps = -1;
  t.leads = {Violin, Accordion};
  t.chords = Piano;
  t.bass = Tuba;
  t.pad = Strings;
  t.style = Style::Waltz;
  t.levelDb = 0.3;
  t.sections = {
      {"I", "F C7 F C7", ""},
      {"A", "F F C7 C7 C7 C7 F F F F Bb Bb F/C C7 F F",
       "C5h A4q | C5q F5q A5q | G5h. | E5q F5q G5q | Bb5h A5q | G5q E5q C5q | F5h. | rq A4q C5q |"
       "F5h A5q | C6q A5q F5q | D6h. | D6q C6q Bb5q | A5h F5q | G5h E5q | F5h. | rh."},
      {"B", "Bb Bb F F C7 C7 F F Bb Bb F D7 Gm C7 F C7",
       "D5h F5q | Bb5h. | A5q G5q F5q | C5h. | E5q G5q Bb5q | C6h Bb5q | A5q F5q C5q | F5h. |"
       "D5h F5q | Bb5q A5q Bb5q | C6h A5q | F#5h. | G5q A5q Bb5q | E5h G5q | F5h. | E5q G5q Bb5q"},
      {"E", "C7 F", "G5q E5q C5q | F5h."},
  };
  t.form = {Intro(1),
            {.section = "A", .drums = 1},
            {.section = "B", .drums = 1},
            {.section = "A", .lead = 1, .drums = 2, .pad = true},
            {.section = "B", .lead = 1, .drums = 2, .pad = true},
            {.section = "A", .drums = 2},
            {.section = "E", .drums = 1}};
  return t;
}

Tune Moroka() {
  Tune t;
  t.file = "moroka.mid";
  t.title = "Moroka";
  t.bpm = 108;
  t.sharps = -1;
  t.minor = true;
  t.leads = {Marimba, PanFlute, Kalimba};
  t.chords = NylonGuitar;
  t.bass = FretlessBass;
  t.pad = WarmPad;
  t.style = Style::Latin;
  t.levelDb = 1.4;
  // Bars 1, 3 and 5 of A put two eighths before a dotted quarter: 0.5+0.5+1.5+0.5+1 = 4 beats.
  t.sections = {
      {"I", "Dm A", ""},
      {"A", "Dm Dm C C Bb A Dm,C A",
       "D5e F5e A5q. G5e F5q | E5q. F5e D5h | C5e E5e G5q. F5e E5q | D5q. E5e C5h |"
       "Bb4e D5e F5q. E5e D5q | C#5q. D5e E5h | F5q D5q E5q G5q | A5h. rq"},
      {"B", "Gm Dm Gm A Bb F Gm,A A7",
       "Bb5q. A5e G5q D5q | F5q. E5e D5q A4q | G5e A5e Bb5q. A5e G5q | A5h E5q C#5q |"
       "D6q. C6e Bb5q F5q | A5q. G5e F5q C5q | Bb5q G5q A5q C#6q | E6q. D6e C#6q A5q"},
      {"E", "Gm,A Dm", "Bb5q G5q A5q C#6q | D6w"},
  };
  // All three leads are used: lead 1 in the third and sixth Plays, and lead 2 only in the fifth.
  t.form = {Intro(1),
            {.section = "A", .drums = 1},
            {.section = "A", .lead = 1, .drums = 2},
            {.section = "B", .drums = 2, .fill = true},
            {.section = "A", .lead = 2, .drums = 1, .pad = true},
            {.section = "B", .lead = 1, .drums = 2, .pad = true, .fill = true},
            {.section = "A", .drums = 2},
            {.section = "E", .drums = 2, .pad = true}};
  return t;
}

Tune Serenade() {
  Tune t;
  t.file = "serenade.mid";
  t.title = "Serenade";
  t.bpm = 76;
  t.sharps = -2;
  t.leads = {AltoSax, Clarinet, Vibraphone};
  t.chords = EPiano1;
  t.bass = AcousticBass;
  t.pad = SlowStrings;
  t.style = Style::Ballad;
  t.levelDb = 0.2;
  // E repeats A's seventh bar and chords (Cm,F7), then holds Bb for a whole bar in place of A's
  // 'Bb5h. rq'.
  t.sections = {
      {"I", "Bb F7", ""},
      {"A", "Bb Gm Cm F7 Bb Eb Cm,F7 Bb",
       "D5q. F5e Bb5h | A5q. G5e D5h | Eb5q. G5e C6q G5q | A5h F5q Eb5q |"
       "D5q. Eb5e F5q Bb5q | G5q. F5e Eb5q Bb4q | C5q Eb5q F5q A5q | Bb5h. rq"},
      {"B", "Eb Bb Cm F Gm Eb C7 F7",
       "G5h. F5e Eb5e | D5h. rq | Eb5q. D5e C5q G5q | F5h A5q C6q |"
       "D6q. C6e Bb5q G5q | Bb5q. G5e Eb5h | E5q G5q Bb5q C6q | A5h Eb5q C5q"},
      {"E", "Cm,F7 Bb", "C5q Eb5q F5q A5q | Bb5w"},
  };
  t.form = {Intro(1),
            {.section = "A", .drums = 1},
            {.section = "B", .drums = 1, .pad = true},
            {.section = "A", .lead = 1, .drums = 1},
            {.section = "B", .lead = 2, .drums = 1, .pad = true},
            {.section = "A", .drums = 1, .pad = true},
            {.section = "E", .drums = 1, .pad = true}};
  return t;
}

}  // namespace

// Builds fresh Tunes on every call, in title order. main writes them in this order and stops at
// the first failure, so the files of earlier tunes are already on disk.
std::vector<Tune> DefaultTunes() {
  return {Aquarell(), Arioso(),  Butterfly(),  Corsair(), Dance(),
          Dialogue(), January(), JustAWaltz(), Moroka(),  Serenade()};
}

}  // namespace ostak::genmusic
