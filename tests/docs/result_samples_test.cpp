// The samples of result files that docs/result-files.md shows are the
// examples' own, blank for blank: each block under a marker
//   <!-- sample: examples/FOLDER/FILE -->
// stands, line for line, as a run of consecutive lines in FILE after the
// example has run through `zolt run`.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;

const fs::path GUIDE = fs::path(ZOLT_SOURCE_DIR) / "docs" / "result-files.md";

struct Sample {
    std::string folder, file;
    std::vector<std::string> lines;
};

// The lines of a text as written, empty ones and trailing blanks kept.
std::vector<std::string> exact_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<Sample> samples_of(const std::string& guide) {
    std::vector<Sample> samples;
    const std::regex marked(R"re(<!-- sample: examples/([a-z]+)/([A-Za-z_.]+) -->\n```text\n([\s\S]*?)```)re");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), marked); it != std::sregex_iterator(); ++it)
        samples.push_back({(*it)[1].str(), (*it)[2].str(), exact_lines((*it)[3].str())});
    return samples;
}

bool holds_run(const std::vector<std::string>& file, const std::vector<std::string>& run) {
    if (run.empty() || run.size() > file.size()) return false;
    for (std::size_t start = 0; start + run.size() <= file.size(); ++start) {
        bool same = true;
        for (std::size_t k = 0; k < run.size() && same; ++k) same = file[start + k] == run[k];
        if (same) return true;
    }
    return false;
}

TEST(ResultSamples, EverySampleThePageShowsStandsInItsExamplesFile) {
    const std::vector<Sample> samples = samples_of(read_file(GUIDE));
    // THDIS.DAT, CONTSS.DAT and DISPLT.DAT of the plate, the frost's phase-change file.
    ASSERT_GE(samples.size(), 4u) << "no marked samples in " << GUIDE;

    // One run per example, each in its own setting, one after the other.
    std::map<std::string, std::vector<const Sample*>> per_folder;
    for (const Sample& sample : samples) per_folder[sample.folder].push_back(&sample);
    for (const auto& [folder, shown] : per_folder) {
        SCOPED_TRACE("examples/" + folder);
        testsupport::TempRun run;
        zoltrun::copy_example(folder, run.project());
        const fs::path project_file = run.project() / (folder + ".prj");
        const auto zolt = zoltrun::run_zolt(run, "run '" + project_file.string() + "'", zoltrun::zolt_exe());
        ASSERT_EQ(zolt.exit_status, 0) << zolt.out << zolt.err;
        for (const Sample* sample : shown) {
            const std::vector<std::string> file = exact_lines(read_file(run.project() / sample->file));
            EXPECT_TRUE(holds_run(file, sample->lines))
                << "the page shows lines that " << sample->file << " does not hold in this order, blanks as shown";
        }
    }
}

}  // namespace
