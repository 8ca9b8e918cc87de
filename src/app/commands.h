#pragma once
// The program's faces, one function each; main only parses the command line and picks one.
#include <string>

namespace dm::app {

// Registers every definition kind of every layer; called once before content is read.
void RegisterAllKinds();

// `drossmoor content check [DIR]`: prints every content error; 1 when there is one, else 0.
int RunContentCheck(const std::string& dir);
// `drossmoor content summary [DIR]`: loads the content and prints how many definitions of each kind it holds.
int RunContentSummary(const std::string& dir);
// `drossmoor content balance [DIR]`: plays the balance of the content (app/content_balance.h) and prints
// its table and faults; 1 when the content is not clean or the pace has a fault, else 0.
int RunContentBalance(const std::string& dir);

// The content folder that ships with the program: the data/ of the source tree it was built from
// (DROSSMOOR_CONTENT_DIR), else ./data where that tree is gone. Whatever ./data the working directory
// has never takes its place: --content says so.
std::string DefaultContentDir();

}  // namespace dm::app
