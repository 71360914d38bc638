/*
 * Resets a settings record to fixed starting values and switches its path-structure fields as a
 * group, so that the switch strings and the flag agree.
 */
#include "settings/default_settings.h"

namespace tivro {

void ApplyDefaults(Settings& record) {
  // The three paths land in entries 4, 5 and 7 of pathList; the other four entries keep their
  // values.
  record.copyPath1() = kDefaultCopyPath1;
  record.copyPath2() = kDefaultCopyPath2;
  record.workDir() = kDefaultWorkDir;
  record.scannerName = kDefaultScannerName;
  record.scannerOptions = kDefaultScannerOptions;
  record.backupProgram.clear();
  record.msbackupSetup = kDefaultMsbackupSetup;
  record.deleteBeforePacking.clear();
  record.afterCopyAction = kKeepSourceFile;
  record.pathModeText = kWithPathStructure;
  record.pathSwitchesA = kSwitchesAWithPaths;
  record.pathSwitchesB = kSwitchesBWithPaths;
  record.pathModeFlag = 1;
  record.textHeaderName.clear();
  record.passwordModeText = kPackWithoutPassword;
}

void SetPathStructure(Settings& record, bool withPaths) {
  record.pathSwitchesA = withPaths ? kSwitchesAWithPaths : kSwitchesAWithoutPaths;
  record.pathSwitchesB = withPaths ? kSwitchesBWithPaths : kSwitchesBWithoutPaths;
  record.pathModeFlag = withPaths ? 1 : 0;
}

}  // namespace tivro
