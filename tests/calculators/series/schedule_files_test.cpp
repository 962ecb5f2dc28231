// The series calculators' documents, settings and recent-file lists, in a folder of their own.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "calculators/series/schedule_buffers.h"
#include "tests/calculators/series/series_examples.h"
#include "core/date_math.h"
#include "shell/app_info_xml.h"

namespace fs = std::filesystem;

using namespace series_examples;

namespace {


class SeriesFiles : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("tallyra_series_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "-" + std::to_string(::getpid()));
    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(SeriesFiles, EachKindSavesAndOpens)
{
    TbufFV fv;
    fv.SetTransferRec(FVExample());
    fv.Calculate();
    fv.SaveFile(path("a.fv"));
    TbufFV fv2;
    ASSERT_TRUE(fv2.LoadFile(path("a.fv")));
    EXPECT_NEAR(static_cast<double>(fv2.Rec.oedFVValue), 2295.23, 0.005);
    ASSERT_EQ(fv2.LineCount(), 13);
    EXPECT_EQ(fv2.LineAt(13)->PmtNoYr, "12/01");
    EXPECT_NEAR(static_cast<double>(fv2.LineAt(13)->Balance), 2295.23, 0.005);

    TbufAnnuity annuity;
    annuity.SetTransferRec(AnnuityExample());
    annuity.Calculate();
    annuity.SaveFile(path("a.aty"));
    TbufAnnuity annuity2;
    ASSERT_TRUE(annuity2.LoadFile(path("a.aty")));
    EXPECT_EQ(annuity2.Rec.oedTotPmtsValue, 139);
    EXPECT_EQ(annuity2.LineCount(), 140);

    TbufPVSeries pv;
    pv.SetTransferRec(PVExample());
    pv.Calculate();
    pv.SaveFile(path("a.pvs"));
    TbufPVSeries pv2;
    ASSERT_TRUE(pv2.LoadFile(path("a.pvs")));
    EXPECT_NEAR(pv2.Rec.oedPVValue, 11255.08, 0.005);
    EXPECT_NEAR(static_cast<double>(TbufPVSeries::LinePresentValue(*pv2.LineAt(13))), 887.45, 0.005);

    // An annuity document opened in the future value calculator is refused and changes nothing.
    EXPECT_FALSE(fv2.LoadFile(path("a.aty")));
    EXPECT_NEAR(static_cast<double>(fv2.Rec.oedFVValue), 2295.23, 0.005);
    EXPECT_EQ(fv2.LineCount(), 13);
    // So is a garbled one.
    std::ofstream(path("bad.fv")) << "<?xml version=\"1.0\"?><FutureValue Calculator=\"FV\" MajorVersion=\"1\"";
    EXPECT_FALSE(fv2.LoadFile(path("bad.fv")));
    EXPECT_EQ(fv2.LineCount(), 13);
}

// An older record whose lines lack their labels opens labelled, and what it saves opens again (the
// documents require the label). The record is the project's own fuzz seed with its labels blanked.
TEST_F(SeriesFiles, AnOlderRecordWithoutLineLabelsSavesAFileThatOpens)
{
    std::ifstream in(std::string(TALLYRA_TEST_DATA) + "/fuzz/records/record.pvs", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 176u);
    bytes[64] = bytes[120] = 0;  // the two lines' label lengths
    std::ofstream(path("old.pvs"), std::ios::binary) << bytes;
    TbufPVSeries pv;
    ASSERT_TRUE(pv.LoadFile(path("old.pvs")));
    ASSERT_EQ(pv.LineCount(), 2);
    EXPECT_EQ(pv.LineAt(1)->PmtNoYr, "Init/01");
    EXPECT_FALSE(pv.LineAt(2)->PmtNoYr.empty());
    pv.SaveFile(path("again.pvs"));
    TbufPVSeries again;
    EXPECT_TRUE(again.LoadFile(path("again.pvs")));
}

// A record the calculator cannot compute from: the failed Calc leaves its lines, and what it saves then
// opens again (a fuzz finding: the saved line had lost its label).
TEST_F(SeriesFiles, AnOlderRecordThatFailsItsCalcStillSavesAFileThatOpens)
{
    TbufPVSeries pv;
    ASSERT_TRUE(pv.LoadFile(std::string(TALLYRA_TEST_DATA) + "/fuzz/records/calculated-unlabelled.pvs"));
    for (int i = 1; i <= pv.LineCount(); ++i)
        EXPECT_FALSE(pv.LineAt(i)->PmtNoYr.empty()) << "line " << i << " after opening";
    try {
        pv.Calculate();
    } catch (const std::exception&) {
    }
    for (int i = 1; i <= pv.LineCount(); ++i)
        EXPECT_FALSE(pv.LineAt(i)->PmtNoYr.empty()) << "line " << i << " after Calc";
    pv.SaveFile(path("again.pvs"));
    TbufPVSeries again;
    EXPECT_TRUE(again.LoadFile(path("again.pvs")));
}

// A listed document stays where it is, a fifth drops the oldest, letter case makes two entries, and the
// autosave document never enters.
TEST_F(SeriesFiles, RecentFileRules)
{
    TAppInfoXML store(dir / "Tallyra.xml", dir);
    TbufFV b;
    b.Section = "FutureValue";
    for (const char* name : {"/d/a.fv", "/d/b.fv", "/d/c.fv", "/d/a.fv", "/d/Last.fv", "/d/A.fv"})
        b.UpdateRecentFiles(name, "Last.fv", store);
    EXPECT_EQ(b.RecentFiles, (std::array<std::string, 4>{"/d/A.fv", "/d/c.fv", "/d/b.fv", "/d/a.fv"}));
    b.UpdateRecentFiles("/d/e.fv", "Last.fv", store);
    EXPECT_EQ(b.RecentFiles, (std::array<std::string, 4>{"/d/e.fv", "/d/A.fv", "/d/c.fv", "/d/b.fv"}));
    TbufFV again;
    again.Section = "FutureValue";
    again.LoadRecentFiles(store);
    EXPECT_EQ(again.RecentFiles, b.RecentFiles);
}

// Options round-trip under the keys' own names; garbage in the settings leaves each option as it was.
TEST_F(SeriesFiles, OptionsAndLastCalculation)
{
    {
        TAppInfoXML store(dir / "Tallyra.xml", dir);
        TbufFV b;
        b.Section = "FutureValue";
        b.Options.DefaultRate = 7.5f;
        b.Options.DefaultDaysInYear.Index = 2;
        b.Options.LastCalc = false;
        b.Options.Defaults = true;
        b.SaveOptions(store);
        b.SaveLastCalc(store);
        EXPECT_EQ(store.ReadInteger("FutureValue", "DefaultlDefaultlDaysPerYearText", -1), 2);
        EXPECT_EQ(store.ReadInteger("FutureValue", "KlDaysInYearText", -1), 0);
        store.WriteString("FutureValue", "DefaultlDefaultPYRText", "garbage");
        store.WriteString("FutureValue", "DefaultlDefaultCmpPYRText", "99");
    }
    TAppInfoXML store(dir / "Tallyra.xml", dir);
    TbufFV b;
    b.Section = "FutureValue";
    b.LoadOptions(store);
    EXPECT_FLOAT_EQ(b.Options.DefaultRate, 7.5f);
    EXPECT_EQ(b.Options.DefaultDaysInYear.Index, 2);
    EXPECT_EQ(b.Options.DefaultDaysInYear.Text, "365");
    EXPECT_FALSE(b.Options.LastCalc);
    EXPECT_TRUE(b.Options.Defaults);
    EXPECT_EQ(b.Options.DefaultPYR.Index, 5);
    EXPECT_EQ(b.Options.DefaultCmpPYR.Index, 6);
}

}  // namespace
