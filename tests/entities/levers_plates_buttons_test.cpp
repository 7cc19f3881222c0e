// Levers, pressure plates and push buttons: which pieces a switch fires, in what
// order, with what flashes, highlights and sounds, and when it must stop.
#include "tests/entities/wiring_fixture.h"

namespace
{
// The y axis grows downward, so UP is (0, -1). A one-way door turns clockwise at each toggle:
// LEFT, UP, RIGHT, DOWN and round again, so its direction tells how often it was fired, up to
// three times.
const C_Coord LEFT(-1, 0), RIGHT(1, 0), UP(0, -1), DOWN(0, 1);
}

class LeverTest : public WiringTest
{
};

TEST_F(LeverTest, FiresGroupOncePerTurnWithFlashesHighlightsAndSound)
{
    // One-way doors show each toggle as a quarter turn; the last one is five
    // cells from the lever, which makes the player's pull point at every member.
    build({"@l (  )n"}, {{{'u', {1, 0}}, {'g', {3, 0}}, {'g', {6, 0}}, {'g', {7, 0}}}});
    // The doors at columns 6 and 7 are five and six cells from the lever at column 1, the one at
    // column 3 only two.
    C_Lever* lever = upper<C_Lever>(1, 0);
    ASSERT_NE(lever, nullptr);
    // The starting state is read rather than assumed, so the checks below compare against it
    // instead of a fixed value.
    const bool before = lever->getState();

    // Passing the player as the activator is what brings the highlight and the sound; the calls
    // with nullptr further down toggle the group without either.
    lever->activate(board.getPlayerPtr());
    EXPECT_EQ(lever->getState(), !before);
    EXPECT_EQ(ground<C_OneWayDoor>(3, 0)->getDirection(), UP);
    EXPECT_EQ(ground<C_OneWayDoor>(6, 0)->getDirection(), DOWN);
    EXPECT_EQ(ground<C_OneWayDoor>(7, 0)->getDirection(), RIGHT);

    const std::vector<C_GameRecorder::Animation> flashes = animationsOf("animations/select.png");
    ASSERT_EQ(flashes.size(), 3u);
    for (const C_GameRecorder::Animation& a : flashes)
    {
        EXPECT_EQ(a.steps, 2);
        EXPECT_EQ(a.ms, 50); // 150 ms shared by three members
    }
    EXPECT_EQ(flashes[0].entity, board.getEntityPtrG(3, 0)); // list order
    EXPECT_EQ(g_Game.recorder.delayedMs, 3 * 300);         // every member shown, near ones too
    // The highlights last only while the members are being shown: 900 ms of delay were recorded,
    // yet none is left when activate() returns.
    EXPECT_EQ(board.getHighlightCount(), 0);
    EXPECT_EQ(heard("lever.wav"), 1);

    // The same turn: an arrow hitting it changes nothing, not even the picture.
    g_Game.recorder.clear();
    lever->activate(nullptr);
    EXPECT_EQ(lever->getState(), !before);
    EXPECT_EQ(ground<C_OneWayDoor>(3, 0)->getDirection(), UP);
    EXPECT_TRUE(g_Game.recorder.animations.empty());

    // Next turn, pulled by something that is not the player: no highlight, no sound.
    lever->endTurn();
    // endTurn() is what arms the lever again; without it this call would be ignored like the one
    // before. The door at column 3 goes from UP to RIGHT, its second quarter turn.
    lever->activate(nullptr);
    EXPECT_EQ(lever->getState(), before);
    EXPECT_EQ(ground<C_OneWayDoor>(3, 0)->getDirection(), RIGHT);
    EXPECT_EQ(animationsOf("animations/select.png").size(), 3u);
    EXPECT_EQ(g_Game.recorder.delayedMs, 0);
    EXPECT_EQ(heard("lever.wav"), 0);
}

TEST_F(LeverTest, AMemberIsFarWhenItIsMoreThanFourCellsAwayAlongEitherAxis)
{
    // One member, a one-way door, at an offset from the switch; a far one makes
    // the player's press show it for 300 ms. Distance is the larger of the two.
    const struct
    {
        C_Coord offset;
        // True when max(|x|, |y|) of the offset exceeds 4. So (4, 4) is near, though its steps add
        // up to 8, while (5, 2) is far because of its x alone.
        bool far;
    } cases[] = {{C_Coord(4, 0), false}, {C_Coord(5, 0), true},  {C_Coord(0, 4), false},
                 {C_Coord(0, 5), true},  {C_Coord(4, 4), false}, {C_Coord(5, 2), true},
                 {C_Coord(2, 5), true}};
    const C_Coord at(1, 1);
    for (char kind : {'l', '$'})
        for (const auto& c : cases)
        {
            // With the switch at (1, 1) and offsets up to 5, the farthest member column or row is
            // 6, which fits in 8 rows of 10 cells.
            std::vector<std::string> rows(8, std::string(10, ' '));
            rows[at.y][at.x] = kind;
            // The player starts just left of the switch, so that one step to the right puts it on
            // the plate.
            rows[at.y][at.x - 1] = '@';
            const C_Coord member = at + c.offset;
            rows[member.y][member.x] = '(';
            // A lever lies in the upper layer and a plate in the ground layer, so the switch's own
            // group entry needs a different letter for each kind. The door is a ground piece in
            // both cases.
            build(rows, {{{kind == 'l' ? 'u' : 'g', at}, {'g', member}}});
            if (kind == 'l')
                upper<C_Lever>(at.x, at.y)->activate(board.getPlayerPtr());
            else
            {
                // A lever fires inside activate(), but a plate only takes note of the step and
                // fires in its update, so the turn has to run before anything can be checked.
                ASSERT_TRUE(board.getPlayerPtr()->move(1, 0, 0, false));
                turn();
            }
            // The flash does not depend on distance: near and far members get one each. The counts
            // are per case, so they rely on build() leaving the recorder empty.
            EXPECT_EQ(animationsOf("animations/select.png").size(), 1u) << kind;
            EXPECT_EQ(g_Game.recorder.delayedMs, c.far ? 300 : 0)
                << (kind == 'l' ? "lever" : "plate") << ", member at +" << c.offset.x << ",+" << c.offset.y;
        }
}

TEST_F(LeverTest, LeavesDoorsOutOfTheCountAndFlashesNeitherDoorsNorLasers)
{
    // A far door alone does not make the pull point at the members.
    build({"@l#K    e"}, {{{'u', {1, 0}}, {'u', {2, 0}}, {'u', {3, 0}}, {'g', {8, 0}}}});
    // The door at column 8 is seven cells away and still causes no pause, because the members that
    // count, at columns 2 and 3, are both near.
    upper<C_Lever>(1, 0)->activate(board.getPlayerPtr());

    const std::vector<C_GameRecorder::Animation> flashes = animationsOf("animations/select.png");
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0].entity, board.getEntityPtr(2, 0));
    // The 150 ms are split by the number of counted members, not by the number of flashes: 150 / 2
    // = 75, although only the fence flashes.
    EXPECT_EQ(flashes[0].ms, 75); // fence and laser count, the door does not
    EXPECT_TRUE(upper<C_Fence>(2, 0)->isElectric());
    EXPECT_EQ(g_Game.recorder.delayedMs, 0);
    EXPECT_EQ(heard("lever.wav"), 1);
}

// A lever that belongs to no group still changes state, but it must not reach the fence beside it,
// nor make a sound, even when the player pulls it.
TEST_F(LeverTest, WithoutGroupOnlyFlipsItsPicture)
{
    build({"@l#"});
    C_Lever* lever = upper<C_Lever>(1, 0);
    const bool before = lever->getState();
    lever->activate(board.getPlayerPtr());
    EXPECT_EQ(lever->getState(), !before);
    EXPECT_FALSE(upper<C_Fence>(2, 0)->isElectric());
    EXPECT_TRUE(g_Game.recorder.sounds.empty());
    EXPECT_TRUE(g_Game.recorder.animations.empty());
}

TEST_F(LeverTest, StopsAtOnceWhenAToggleKillsThePlayer)
{
    provideLevelForReload();
    // The lever is alone in its group here. The group gets number 1, which the pieces added below
    // join through setBuddy(1).
    build({"@l"}, {{{'u', {1, 0}}}});
    C_KillOnToggle* killer = new C_KillOnToggle(4, 0, &board);
    killer->setBuddy(1);
    // The killer goes in before the fence, so it is toggled first; the fence behind it shows
    // whether the lever goes on after the death.
    place(killer);
    board.addEntity(6, 0, '#');
    board.getEntityPtr(6, 0)->setBuddy(1);

    upper<C_Lever>(1, 0)->activate(board.getPlayerPtr());

    // The reload has destroyed and rebuilt the pieces by now, so the checks read the recorder and
    // the board and no longer use a piece pointer taken before the pull.
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    ASSERT_EQ(g_Game.recorder.deaths.size(), 1u);
    EXPECT_EQ(animationsOf("animations/select.png").size(), 1u); // the fence was never reached
    EXPECT_EQ(heard("lever.wav"), 0);
    EXPECT_EQ(g_Game.recorder.delayedMs, 250); // the death's pause only: no highlight
    EXPECT_EQ(board.getEntityType(2, 1), EID_PLAYER) << "the level was reloaded";
}

TEST_F(LeverTest, PictureColumnFollowsItsState)
{
    build({"@l"});
    C_Lever* lever = upper<C_Lever>(1, 0);
    const C_Rect src(0, 0, 32, 32), dst(32, 0, 32, 32);
    // The picture is 32 pixels wide per state: column 0 for false, column 1 for true. After one
    // flip the source x is therefore 32 minus the earlier value.
    const int expected = lever->getState() ? 32 : 0;
    C_DrawList list = lever->getDrawList(src, dst);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.getSrc(0).x, expected);
    EXPECT_EQ(list.getPath(0), "tiles/lever.png");
    lever->activate(nullptr);
    EXPECT_EQ(lever->getDrawList(src, dst).getSrc(0).x, 32 - expected);
}

class PlateTest : public WiringTest
{
};

TEST_F(PlateTest, PlayerStepsOnFiresWithWiresAndStepsOffFiresAgain)
{
    build({"@$  ("}, {{{'g', {1, 0}}, {'g', {4, 0}}}});
    C_PressurePlate* plate = ground<C_PressurePlate>(1, 0);
    C_OneWayDoor* door = ground<C_OneWayDoor>(4, 0);
    // One bit per direction; 4 means right, where the door lies in the plate's own row.
    EXPECT_EQ(plate->getWireMask(), 4);
    C_Entity* player = board.getPlayerPtr();

    ASSERT_TRUE(player->move(1, 0, 0, false));
    EXPECT_EQ(door->getDirection(), LEFT) << "nothing fires before the plate's update";
    turn();
    EXPECT_EQ(door->getDirection(), UP);
    EXPECT_EQ(heard("plate.wav"), 1);
    const std::vector<C_GameRecorder::Animation> wires = animationsOf("animations/plate.png");
    ASSERT_EQ(wires.size(), 1u);
    EXPECT_TRUE(wires[0].queued);
    EXPECT_EQ(wires[0].steps, 4);
    EXPECT_EQ(wires[0].ms, 40);

    turn(); // standing still fires nothing
    EXPECT_EQ(door->getDirection(), UP);

    // Leaving is a second firing of the same group, not an undo: the door turns on from UP to
    // RIGHT instead of going back to LEFT.
    ASSERT_TRUE(player->move(-1, 0, 0, false));
    turn();
    EXPECT_EQ(door->getDirection(), RIGHT);
    EXPECT_EQ(heard("plate.wav"), 2);
    // The release must fire once only; a further turn with the plate empty leaves the door alone.
    turn();
    EXPECT_EQ(door->getDirection(), RIGHT);
}

TEST_F(PlateTest, WiresPointTowardTheMembers)
{
    struct Case
    {
        std::vector<C_Coord> members;
        // Sum of direction bits: 1 down, 2 up, 4 right, 8 left. Each member adds a bit for each
        // axis on which it differs from the plate at (4, 3), so (6, 1) gives 2 | 4, and a bit
        // shared by several members counts once.
        int mask;
    };
    const Case cases[] = {
        {{C_Coord(2, 5), C_Coord(1, 4)}, 8 | 1}, // left and below
        {{C_Coord(6, 1)}, 2 | 4},               // up and to the right: both wires
        {{C_Coord(7, 3)}, 4},
        {{}, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> rows(6, std::string(10, ' '));
        rows[0][0] = '@';
        rows[3][4] = '$';
        // The plate is a member of its own group but adds no wire, which is why the case without
        // other members expects 0.
        Group group = {{'g', {4, 3}}};
        for (const C_Coord& m : c.members)
        {
            rows[m.y][m.x] = '(';
            group.push_back({'g', m});
        }
        build(rows, {group});
        EXPECT_EQ(ground<C_PressurePlate>(4, 3)->getWireMask(), c.mask);
    }
}

TEST_F(PlateTest, SpiderFiresWithoutWires)
{
    build({"m$  (", "", "@"}, {{{'g', {1, 0}}, {'g', {4, 0}}}});
    ASSERT_TRUE(board.getEntityPtr(0, 0)->move(1, 0, 0, false));
    // Only the plate's own update: in a whole turn the spider walks off again.
    ground<C_PressurePlate>(1, 0)->update();
    EXPECT_EQ(ground<C_OneWayDoor>(4, 0)->getDirection(), UP);
    EXPECT_EQ(heard("plate.wav"), 1);
    EXPECT_TRUE(animationsOf("animations/plate.png").empty());
}

TEST_F(PlateTest, PieceGoneBeforeTheUpdateFiresTwiceUnlessTheTurnEnded)
{
    // The block starts right below the plate, so a move up presses the plate and a move down
    // leaves it. The player stays off it throughout.
    build({"@$  (", " p"}, {{{'g', {1, 0}}, {'g', {4, 0}}}});
    C_PressurePlate* plate = ground<C_PressurePlate>(1, 0);
    C_OneWayDoor* door = ground<C_OneWayDoor>(4, 0);
    C_Entity* block = board.getEntityPtr(1, 1);

    // Onto the plate and off again before the plate's update: press and release.
    ASSERT_TRUE(block->move(0, -1, 0, false));
    EXPECT_EQ(plate->getOccupant(), block);
    ASSERT_TRUE(block->move(0, 1, 0, false));
    // One update handles both events, since the press was noted and the block is no longer there:
    // LEFT to UP for the press, UP to RIGHT for the release, with a sound for each.
    plate->update();
    EXPECT_EQ(door->getDirection(), RIGHT); // two quarter turns
    EXPECT_EQ(heard("plate.wav"), 2);
    plate->endTurn();
    EXPECT_EQ(plate->getOccupant(), nullptr);

    // The same with the turn's end in between (a ball rolling across in the
    // second phase): only the press fires, and no release follows.
    g_Game.recorder.clear();
    block->endTurn();
    block->startTurn();
    ASSERT_TRUE(block->move(0, -1, 0, false));
    ASSERT_TRUE(block->move(0, 1, 0, false));
    // endTurn() forgets the occupant but keeps the press still to come. The update then fires
    // once, RIGHT to DOWN, and has no occupant left whose departure could count as a release.
    plate->endTurn();
    plate->update();
    EXPECT_EQ(door->getDirection(), DOWN);
    EXPECT_EQ(heard("plate.wav"), 1);
    plate->update();
    EXPECT_EQ(door->getDirection(), DOWN);
}

TEST_F(PlateTest, PieceComingToRestWithoutSteppingOnPressesOnce)
{
    build({"@$  ("}, {{{'g', {1, 0}}, {'g', {4, 0}}}});
    board.addEntity(1, 0, 'p'); // put there, not moved there
    // No move has told the plate about the block, so its update has to find the piece lying there.
    // The second turn shows that it remembers the block and does not press again.
    turn();
    EXPECT_EQ(ground<C_OneWayDoor>(4, 0)->getDirection(), UP);
    turn();
    EXPECT_EQ(ground<C_OneWayDoor>(4, 0)->getDirection(), UP);
    EXPECT_EQ(heard("plate.wav"), 1);
}

TEST_F(PlateTest, LightPiecesDoNotPress)
{
    const struct
    {
        unsigned id;
        // Only the four light kinds are refused; other ids pass, EID_NONE among them, so a true
        // result does not prove that there is a piece.
        bool presses;
    } cases[] = {{EID_ARROW, false},  {EID_FIREBALL, false}, {EID_BALLOON, false}, {EID_LASERBEAM, false},
                 {EID_NONE, true},    {EID_PLAYER, true},    {EID_BLACKBALL, true}, {EID_SPIDER, true},
                 {EID_PUSHBLOCK, true}};
    for (const auto& c : cases)
        EXPECT_EQ(C_PressurePlate::canActivate(c.id), c.presses) << "id " << c.id;

    build({"@$  ("}, {{{'g', {1, 0}}, {'g', {4, 0}}}});
    C_PressurePlate* plate = ground<C_PressurePlate>(1, 0);
    board.addEntity(1, 0, '>');
    // Told directly of the light piece, the plate must record neither a press nor an occupant. The
    // turn below then checks that the update does not take it for a resting piece either.
    plate->detect(board.getEntityPtr(1, 0));
    EXPECT_EQ(plate->getPendingActivator(), nullptr);
    EXPECT_EQ(plate->getOccupant(), nullptr);
    turn();
    EXPECT_EQ(ground<C_OneWayDoor>(4, 0)->getDirection(), LEFT);
    EXPECT_EQ(heard("plate.wav"), 0);
}

TEST_F(PlateTest, CountsDoorsFlashesLasersAndNeverLevers)
{
    // The fence stands off the plate, or it would kill the player once live.
    build({"@$ #Kel"}, {{{'g', {1, 0}}, {'u', {3, 0}}, {'u', {4, 0}}, {'g', {5, 0}}, {'u', {6, 0}}}});
    board.getEntityPtr(0, 0)->move(1, 0, 0, false);
    turn();
    const std::vector<C_GameRecorder::Animation> flashes = animationsOf("animations/select.png");
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_EQ(flashes[0].entity, board.getEntityPtr(3, 0));
    EXPECT_EQ(flashes[1].entity, board.getEntityPtr(4, 0));
    // Three members share the time: 150 / 3 = 50. Counting the lever would give 150 / 4, about 37.
    // Unlike with a lever, the door counts here and the laser flashes, but the door still has no
    // flash.
    EXPECT_EQ(flashes[0].ms, 50); // fence, laser and door; the lever does not count
    EXPECT_TRUE(upper<C_Fence>(3, 0)->isElectric());
    EXPECT_EQ(heard("plate.wav"), 1);
}

TEST_F(PlateTest, PlayerPressShowsFarMembersButNotLevers)
{
    build({"@$ (  l  ("}, {{{'g', {1, 0}}, {'g', {3, 0}}, {'u', {6, 0}}, {'g', {9, 0}}}});
    board.getPlayerPtr()->move(1, 0, 0, false);
    turn();
    // The door at column 9 is eight cells away and makes the press show the members. The door at
    // column 3 is then shown too, while the lever at column 6 is left out although it is far: 600
    // ms, not 900.
    EXPECT_EQ(g_Game.recorder.delayedMs, 2 * 300);
    EXPECT_EQ(board.getHighlightCount(), 0);
}

TEST_F(PlateTest, StopsAtOnceWhenAToggleKillsThePlayer)
{
    provideLevelForReload();
    build({"@$"}, {{{'g', {1, 0}}}});
    C_KillOnToggle* killer = new C_KillOnToggle(4, 0, &board);
    killer->setBuddy(1);
    place(killer);
    // Added after the killer, this fence would give a second flash if the plate went on through
    // its group once the player had died.
    board.addEntity(8, 0, '#');
    board.getEntityPtr(8, 0)->setBuddy(1);

    board.getPlayerPtr()->move(1, 0, 0, false);
    turn();

    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    EXPECT_EQ(g_Game.recorder.deaths.size(), 1u);
    EXPECT_EQ(animationsOf("animations/select.png").size(), 1u);
    // The plate's sound comes only after the whole group has been toggled, so a death part way
    // through leaves it unheard.
    EXPECT_EQ(heard("plate.wav"), 0);
    EXPECT_EQ(g_Game.recorder.delayedMs, 250) << "no highlight after the death";
    EXPECT_EQ(board.getEntityType(2, 1), EID_PLAYER) << "the level was reloaded";
}

class PushButtonTest : public WiringTest
{
};

TEST_F(PushButtonTest, CountsStackedBallsAndTurnsIntoAChest)
{
    // A digit below the balls is a button that needs that many; here it needs three. The ball at
    // row 1 does not count, because row 2 between it and the button is empty.
    build({"@  ", " 0", "  ", " 3"});
    C_PushButton* button = upper<C_PushButton>(1, 3);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getCurrentWeight(), 0) << "a gap stops the count";
    // A button already counts as a chest, so the total stays 1 when it later turns into a real
    // one.
    EXPECT_EQ(board.getTotalChests(), 1);

    board.addEntity(1, 2, '0');
    button->update();
    EXPECT_EQ(button->getCurrentWeight(), 2);
    // The number in the sound's name is how many balls are still missing: 3 - 2 = 1. The count
    // went from 0 to 2 in one update and still made a single sound.
    EXPECT_EQ(g_Game.recorder.sounds, std::vector<std::string>{"pushbutton1.wav"});
    // The picture column is four minus the missing balls: one missing gives column 3, at x = 96.
    EXPECT_EQ(button->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32)).getSrc(0).x, 3 * 32);
    button->update();
    EXPECT_EQ(g_Game.recorder.sounds.size(), 1u) << "no sound while the count stays";

    // The third ball completes the column of rows 0 to 2, and the turn swaps the button for an
    // open chest in the same cell.
    board.addEntity(1, 0, '0');
    turn();
    EXPECT_EQ(heard("pushbutton0.wav"), 1);
    EXPECT_TRUE(button->isPressed());
    EXPECT_FALSE(board.isListed(button));
    C_Chest* chest = upper<C_Chest>(1, 3);
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->isOpen());
    EXPECT_EQ(board.getTotalChests(), 1);
}

TEST_F(PushButtonTest, BallsAlreadyInPlaceMakeAChestAtTheStart)
{
    build({"@0", " 1"});
    // No turn has been played yet: the swap happens while the level is being built, so no button
    // is left waiting for an update.
    EXPECT_EQ(board.getEntityType(1, 1), EID_CHEST);
    EXPECT_EQ(board.getEntities(EID_PUSHBUTTON).size(), 0u);
}

TEST_F(PushButtonTest, WeighsAlongGravity)
{
    build({"@", "", " 20", "  0"});
    C_PushButton* button = upper<C_PushButton>(1, 2);
    EXPECT_EQ(button->getCurrentWeight(), 0);
    board.setGravity(C_Coord(-1, 0)); // the balls to its right now rest on it
    button->update();
    // Counting starts at the button and goes against gravity. With gravity to the left that is the
    // cell to its right, (2, 2); the ball at (2, 3) lies in another row and does not count.
    EXPECT_EQ(button->getCurrentWeight(), 1);
    EXPECT_EQ(heard("pushbutton1.wav"), 1);
}

TEST_F(PushButtonTest, DrawsMissingBallsAndTheGravityArrow)
{
    build({"@", " 4"});
    C_PushButton* button = upper<C_PushButton>(1, 1);
    const struct
    {
        C_Coord gravity;
        // Column of the arrow in the second row of the picture (y = 32): right 0, left 1, down 2,
        // up 3.
        int column;
    } cases[] = {{C_Coord(1, 0), 0}, {C_Coord(-1, 0), 1}, {C_Coord(0, 1), 2}, {C_Coord(0, -1), 3}};
    for (const auto& c : cases)
    {
        board.setGravity(c.gravity);
        C_DrawList list = button->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(32, 32, 32, 32));
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list.getSrc(0), C_Rect(0, 0, 32, 32)); // four missing: column 0
        EXPECT_EQ(list.getSrc(1), C_Rect(c.column * 32, 32, 32, 32));
        EXPECT_EQ(list.getPath(1), "tiles/pushbutton.png");
    }
}

TEST_F(WiringTest, SwitchesKeepTheirStateInASavedGame)
{
    build({"@$l 0", " p  2"}, {{{'g', {1, 0}}, {'u', {2, 0}}}});
    // No turn follows, so the block is the plate's occupant while its press is still pending. The
    // archive must keep the first and drop the second.
    board.getEntityPtr(1, 1)->move(0, -1, 0, false); // the block rests on the plate
    C_Lever* lever = upper<C_Lever>(2, 0);
    lever->activate(nullptr);
    const bool leverState = lever->getState();

    C_Board scratch;
    roundTrip(board, scratch);

    C_Lever* lever2 = dynamic_cast<C_Lever*>(scratch.getEntityPtr(2, 0));
    ASSERT_NE(lever2, nullptr);
    EXPECT_EQ(lever2->getState(), leverState);
    EXPECT_EQ(lever2->getBuddy(), 1);
    C_PressurePlate* plate2 = dynamic_cast<C_PressurePlate*>(scratch.getEntityPtrG(1, 0));
    ASSERT_NE(plate2, nullptr);
    EXPECT_EQ(plate2->getOccupant(), scratch.getEntityPtr(1, 0)); // the same restored block
    // Two null pointers would also pass the comparison above; this line makes sure that a block
    // was really restored.
    EXPECT_NE(plate2->getOccupant(), nullptr);
    EXPECT_EQ(plate2->getWireMask(), 4);
    EXPECT_EQ(plate2->getPendingActivator(), nullptr) << "a press still to come is not saved";
    C_PushButton* button2 = dynamic_cast<C_PushButton*>(scratch.getEntityPtr(4, 1));
    ASSERT_NE(button2, nullptr);
    EXPECT_EQ(button2->getWeightNeeded(), 2);
    EXPECT_EQ(button2->getCurrentWeight(), 1);
    EXPECT_FALSE(button2->isPressed());
}

TEST_F(WiringTest, DamagedButtonCountsAreMendedOnLoad)
{
    build({"@", " 3"});
    std::stringstream file;
    ASSERT_TRUE(writeBoardArchive(file, board));
    // The button's own fields close its record: weight needed, current weight, pressed.
    std::string text = file.str();
    // The button is new and has no balls on it: needs 3, holds 0, not pressed. Searching from the
    // end finds these closing fields rather than the same digits earlier in the text.
    const size_t at = text.rfind(" 3 0 0");
    ASSERT_NE(at, std::string::npos) << text;
    // Only the values change, not the number of fields, so the archive still reads through and the
    // loader meets a button that needs 0 and holds 9.
    text.replace(at, 6, " 0 9 0");

    std::stringstream damaged(text);
    C_Board scratch;
    std::string error;
    ASSERT_TRUE(readBoardArchive(damaged, scratch, &error)) << error;
    C_PushButton* button = dynamic_cast<C_PushButton*>(scratch.getEntityPtr(1, 1));
    ASSERT_NE(button, nullptr);
    // A need of 0 is raised to 1, and the stored weight of 9 comes back as 0, which agrees with
    // the empty cell above the button.
    EXPECT_EQ(button->getWeightNeeded(), 1);
    EXPECT_EQ(button->getCurrentWeight(), 0);
}
