/*
 * Turns the cause of a failed save into the German lines that ErrorHandler prints under the error
 * number. ExplanationOf picks a pair of texts for the cause, and FailedSaveLines sets it between
 * two fixed lines. The bytes are code page 437, so they go to the screen without conversion.
 */
#include "frame/failed_save.h"

namespace tivro {
namespace {

struct Explanation {
  const char* what;  // what failed
  const char* todo;  // what the user can do about it
};

Explanation ExplanationOf(ErrorCause cause) {
  switch (cause) {
    case ErrorCause::kSavedByAnother:
      // A hex escape takes in every hex digit after it, so \x81 directly before the c of "cken"
      // would read as \x81c. Ending the literal after \x81 stops that; the compiler joins the
      // pieces again.
      return {"Ein anderes Programm speichert gerade tivro.dat.",
              "Warten Sie, bis es fertig ist, und dr\x81"
              "cken Sie dann S."};
    case ErrorCause::kReadOnlyFile:
      return {"Die Datei tivro.dat ist schreibgesch\x81tzt.",
              "Heben Sie den Schreibschutz auf (chmod u+w tivro.dat) und dr\x81"
              "cken Sie dann S."};
    case ErrorCause::kReadOnlyDisk:
      return {"Der Datentr\x84ger mit tivro.dat ist schreibgesch\x81tzt.",
              "Geben Sie ihn zum Schreiben frei und dr\x81"
              "cken Sie dann S."};
    case ErrorCause::kDirectoryRefuses:
      return {"Das Verzeichnis von tivro.dat nimmt keine neue Datei an.",
              "Erlauben Sie das Schreiben im Verzeichnis und dr\x81"
              "cken Sie dann S."};
    case ErrorCause::kDiskFull:
      return {"Auf dem Datentr\x84ger von tivro.dat ist kein Platz mehr.",
              "Schaffen Sie Platz und dr\x81"
              "cken Sie dann S."};
    case ErrorCause::kUnknown:
      break;
  }
  // Reached for kUnknown and for a value outside the enumeration, so there is text for every
  // cause.
  return {"Die Datei tivro.dat lie\xE1 sich nicht schreiben.",
          "Pr\x81"
          "fen Sie den Datentr\x84ger und dr\x81"
          "cken Sie dann S."};
}

}  // namespace

std::vector<std::string> FailedSaveLines(ErrorCause cause) {
  const Explanation explanation = ExplanationOf(cause);
  return {"Die Einstellungen sind nicht gespeichert.", explanation.what, explanation.todo,
          "Weiter mit einer Taste; Ihre Eingaben bleiben erhalten."};
}

}  // namespace tivro
