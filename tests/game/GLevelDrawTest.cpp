// What a frame draws around the actors, read from the recording pictures: the three kinds of
// background at a given camera, the tile rows with one row above the view, the border strips,
// and the wheel's progress marker.
#include "LevelFixture.h"

namespace
{
class GLevelDrawTest : public LevelFixture
{
protected:
    // A 40-row level with ground in column 0 of every row, so each drawn row shows one tile.
    void MakeColumnLevel(const std::string& ini)
    {
        MakeLevel(ini, {Rows(40, "............"),
                        Grid({Rows(38, "#..........."), Rows(2, "############")}),
                        {},
                        {},
                        {},
                        Grid({Rows(37, "............"), {".H........W."}, Rows(2, "............")})});
    }

    // One frame with the camera held at cameraY (the hero falling 236 pixels below it).
    void FrameAt(int32_t cameraY)
    {
        m_level->SetCameraY(cameraY);
        Hero().state = kHeroFalling;
        Hero().y = cameraY + 236;
        Hero().drawY = Hero().y;
        for (RecordingGraphic* picture : LivePictures())
            picture->m_calls.clear();
        Frames();
        ASSERT_EQ(m_level->GetCameraY(), cameraY);
    }

    static std::vector<double> Place(const GraphicCall& call)
    {
        return {call.args[0], call.args[1], call.args[2], call.args[3], call.args[4], call.args[5]};
    }
};
} // namespace

TEST_F(GLevelDrawTest, BackgroundKinds)
{
    struct Case
    {
        std::string ini;
        std::string picture;
        int width, height;
        int32_t camera;
        std::vector<std::vector<double>> blits;      // opaque: source corners, then destination
        std::vector<std::vector<double>> alphaBlits; // blended
    };
    const Case cases[] = {
        // Scrolling over the level's height: 2560 - 600 pixels of camera map onto 1536 - 600.
        {"", "back.tga", 768, 1536, 980, {}, {{0, 468, 768, 1536, 16, 0}}},
        // Parallax: the far strip at a third of the camera, the near one at half.
        {"[options]\nparallax=1\n",
         "back.tga",
         768,
         1024,
         300,
         {{0, 612, 768, 1022, 16, 0}, {0, 512, 768, 702, 16, 410}},
         {{0, 150, 768, 510, 16, 0}, {0, 0, 768, 240, 16, 360}}},
        // Tiled in two columns, scrolling with the level.
        {"[options]\ntilebackground=1\n",
         "back.tga",
         384,
         512,
         600,
         {},
         {{0, 88, 384, 512, 16, 0},
          {0, 0, 384, 176, 16, 424},
          {0, 88, 384, 512, 400, 0},
          {0, 0, 384, 176, 400, 424}}},
    };
    for (const Case& c : cases)
    {
        WritePicture(c.picture, c.width, c.height);
        MakeColumnLevel(c.ini);
        Begin();
        FrameAt(c.camera);
        RecordingGraphic* background = FindPicture(c.picture);
        ASSERT_NE(background, nullptr);
        std::vector<std::vector<double>> blits, alphaBlits;
        for (const GraphicCall& call : background->CallsOf("Blit"))
            blits.push_back(Place(call));
        for (const GraphicCall& call : background->CallsOf("BlitAlpha"))
            alphaBlits.push_back(Place(call));
        EXPECT_EQ(blits, c.blits) << c.ini;
        EXPECT_EQ(alphaBlits, c.alphaBlits) << c.ini;
        m_level->EndPlay();
    }
}

TEST_F(GLevelDrawTest, TileRowsStartOneRowAboveTheView)
{
    MakeColumnLevel("[adjust]\ntile2=5\n");
    Begin();
    FrameAt(100);
    // Ground (code 2, source (128, 0)) in column 0 of rows 0 to 11: screen y from -100 in steps of 64.
    std::vector<double> columnZero;
    for (const GraphicCall& call : FindPicture("tiles1.tga")->CallsOf("BlitAlpha"))
        if (call.args[4] == 16 && call.args[0] == 128)
            columnZero.push_back(call.args[5]);
    std::vector<double> expected;
    for (int y = -100; y < 664; y += 64)
        expected.push_back(y + 5);
    EXPECT_EQ(columnZero, expected);
}

TEST_F(GLevelDrawTest, BorderStripsFollowTheCamera)
{
    MakeColumnLevel("");
    Begin();
    FrameAt(100);
    const std::vector<GraphicCall> strips = FindPicture("border.tga")->CallsOf("Blit");
    ASSERT_EQ(strips.size(), 20u);
    for (size_t i = 0; i < strips.size(); i += 2)
    {
        const double y = -36 + 64 * double(i / 2);
        EXPECT_EQ(strips[i].args, (std::vector<double>{0, 0, 16, 64, 0, y, 0, 0}));
        EXPECT_EQ(strips[i + 1].args, (std::vector<double>{0, 0, 16, 64, 784, y, 1, 0}));
    }
}

TEST_F(GLevelDrawTest, ProgressMarkerFollowsTheWheelDown)
{
    MakeColumnLevel("");
    Begin();
    // Halfway between the wheel's start and the level's foot less two rows.
    Wheel().y = 2368 + (2560 - 2368 - 128) / 2;
    Wheel().falling = true;
    Wheel().fallSpeed = 0;
    FrameAt(100);
    const std::vector<GraphicCall> pieces = FindPicture("progressbar.tga")->CallsOf("BlitAlphaRotateScale");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[2].args[4], 45 + 79);
}

// The lives row (bottom right, over the exit) and the progress gauge make way for the wheel and
// the dinosaurs as the health display does for the hero, and come back once they have gone.
TEST_F(GLevelDrawTest, LivesRowAndProgressFadeWhileAnyoneIsUnderThem)
{
    MakeColumnLevel("");
    Begin();
    const struct
    {
        const char* what;
        GScreenBox box;
        float GLevelDisplays::*alpha;
    } displays[] = {{"lives", kLivesRowBox, &GLevelDisplays::livesAlpha},
                    {"progress", kProgressBox, &GLevelDisplays::progressAlpha}};
    for (const auto& d : displays)
    {
        // The wheel held in the display's corner, the hero far from it.
        for (int frame = 0; frame < 60; ++frame)
        {
            Wheel().x = d.box.left + 8 - 16;
            Wheel().y = m_level->GetCameraY() + d.box.top + 8 - 5;
            Frames();
        }
        EXPECT_EQ(m_level->GetDisplays().*d.alpha, 0.0f) << d.what;
        EXPECT_EQ(m_level->GetDisplays().healthAlpha, 1.0f) << d.what;
        // A dinosaur there does the same; gone, the display comes back.
        Wheel().x = 320;
        Wheel().y = m_level->GetCameraY() + 300;
        GDinosaur& dinosaur = m_level->GetEnemies().dinosaurs[0];
        dinosaur = GDinosaur{};
        dinosaur.active = true;
        for (int frame = 0; frame < 60; ++frame)
        {
            dinosaur.x = float(d.box.left - 16);
            dinosaur.y = m_level->GetCameraY() + d.box.top;
            Frames();
        }
        EXPECT_EQ(m_level->GetDisplays().*d.alpha, 0.0f) << d.what;
        dinosaur.active = false;
        Frames(60);
        EXPECT_EQ(m_level->GetDisplays().*d.alpha, 1.0f) << d.what;
    }
    // Faded, the lives icons are drawn transparent.
    for (int frame = 0; frame < 60; ++frame)
    {
        Wheel().x = kLivesRowBox.left - 8;
        Wheel().y = m_level->GetCameraY() + kLivesRowBox.top + 3;
        Frames();
    }
    for (RecordingGraphic* picture : LivePictures())
        picture->m_calls.clear();
    Frames();
    const std::vector<GraphicCall> blits = FindPicture("health.tga")->CallsOf("BlitAlphaRotateScale");
    ASSERT_FALSE(blits.empty());
    EXPECT_LT(blits.back().args[8], 0.2) << "the row under the icons";
}
