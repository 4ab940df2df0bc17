// A backup archive of any bytes restored into a missing folder. Either it is refused
// in one line and the folder is not there, or the folder holds the shop's files and
// nothing else: regular files by names that belong in a backup, the folder
// "invoice/" and, once the tips table opened, its clean-close mark. Nothing lands
// beside the folder.
#include <filesystem>
#include <string>
#include <system_error>

#include "exchange/backup.h"
#include "repairtips/tips_table.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

const std::string kInput = "input.tar.gz";
const std::string kFolder = "shop";

bool OnlyTheShop() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
        const std::string name = entry.path().filename();
        if (name != kInput && name != kFolder) return false;
    }
    return !error;
}

// The files written, or -1 when something else is there.
int ShopFiles() {
    const std::string tipsMark = std::string(repairtips::kDatabaseFile) + "-closed";
    int files = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kFolder, error)) {
        const fs::file_status status = entry.symlink_status(error);
        const std::string name = fs::relative(entry.path(), kFolder, error);
        if (fs::is_directory(status) && name == "invoice") continue;
        if (!fs::is_regular_file(status)) return -1;
        if (name == tipsMark) continue;
        if (!exchange::BelongsInBackup(name)) return -1;
        ++files;
    }
    return error ? -1 : files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput(kInput, fuzz::Bytes(data, size));
    int files = 0;
    const std::string why = exchange::UnpackBackup(kInput, kFolder, files);
    fuzz::Expect(OnlyTheShop());
    std::error_code error;
    if (!why.empty()) {
        fuzz::Expect(!fuzz::HasLineEnd(why) && !fs::exists(kFolder, error));
        return 0;
    }
    fuzz::Expect(files > 0 && ShopFiles() == files);
    fs::remove_all(kFolder, error);
    return 0;
}
