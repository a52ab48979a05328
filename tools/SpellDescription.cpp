// SpellDescription.cpp -- the spell description fuzz target's seeds.
#include "tools/SpellDescription.h"

#include <fstream>

namespace {
// The head of a spells table: every column a row is read from.
const char kHead[] =
    "@head,spell_lit_name,spell_description,description_format,tooltip_format,cast_animation,alt_animation,"
    "alt_animation_tag,hide_weapon,magic_attack,attach_icon,target,class_have,lvl_access,prerequisites_"
    "skills,"
    "prerequisites_skills_value,hidden,prerequisites_primary,prerequisites_primary_value,prerequisite_item_"
    "type,"
    "mp_cost1,mp_cost20,delay1,delay20,velocity1,velocity20,range1,range20,radius1,radius20,duration1,"
    "duration20,"
    "chance_activating1,chance_activating20,instant_damage,instant_damage_value1,instant_damage_value20,"
    "delayed_damage_type,delayed_damage1,delayed_damage20,primary,primary_value1,primary_value20,secondary,"
    "secondary_value1,secondary_value20,secondary2,secondary2_value1,secondary2_value20,secondary_item,"
    "secondary_item_value1,secondary_item_value20,physical_damage_item_relative1,physical_damage_item_"
    "relative20,"
    "summon_tech_name,A1,A20,B1,B20,effect_sbor,effect_dop,effect_object,effect_cast,effect_projectile,"
    "effect_touch,effect_buff\n";

// The head ends with its own line break, so the rows passed in start on a fresh line and must
// bring their own breaks.
std::string Table(const std::string& rows) { return std::string(kHead) + rows; }
}  // namespace

// The .txt seeds hold a bare format string, the .csv seeds a whole table with the head in front.
// Besides well-formed input they cover the odd cases: letters.txt has a doubled percent sign and
// tags with no name, unclosed.txt has tags without a closing ~ or !, short_row.csv has a row that
// stops after two cells, and bad_target.csv puts an unknown word in its twelfth cell, the target
// column.
std::vector<SpellDescriptionSeed_t> SpellDescriptionSeeds() {
  return {
      {"cost.txt", "Cost %mp_cost~ mana"},
      {"dotted.txt",
       "%primary.str! %secondary.max_hp~ %secondary2.evasion! %secondary_item.accuracy~ "
       "%instant_damage.fire_damage~ %primary.wis~ %efficacy~"},
      {"letters.txt", "100%% %a~ %b! %c~ %d~ %e! %f~ %~ %!"},
      {"plain.txt",
       "%radius~ %range! %velocity~ %duration! %chance_activating~ %delayed_damage! "
       "%physical_damage_item_relative~ %delay~ %instant_damage~"},
      {"unclosed.txt", "Heals %mp_cost%delay~ and %duration"},
      {"spells.csv",
       Table(
           "water_whip,Whip,Lashes.,Cost %mp_cost~ for "
           "%instant_damage.water_damage!,%a~,anim_cast,projectile,"
           "cst1,0,1,freeze,target_enemy,mage_water,3,perk_str_1,1,0,int,8,wc_staff_1h,5,40,2,1,10,20,12,24,"
           "1,"
           "3,10,30,10,90,water_damage poison_damage,5 -1,50 -10,fire_damage,1,9,str,1,4,max_hp,1,10,evasion,"
           "2.5,2.5,accuracy,-1.5,-1.5,1,1,,2,20,3,3,fx_a  fx_b,,,fx_cast,,fx_touch,fx_buff\n"
           "perk_str_1,Strength,Stronger.,Adds %primary.str~,%primary.str~,,,,0,,,target_self,,1,,,1,,,,0,0,"
           "0,0,0,0,0,0,0,0,0,0,0,0,,,,,,,str,4,4,,,,,,,,,,0,0,,0,0,0,0\n")},
      {"short_row.csv",
       Table("fire_splash,Splash,Burns.,%mp_cost~ %Efficacy~,,strike,,,0,0,,target_area,mage_fire\n"
             "other,Other\n")},
      {"bad_target.csv", Table("broken,Broken,,,,,,,0,0,,nowhere\n")},
  };
}

bool WriteSpellDescriptionSeeds(const std::string& folder) {
  for (const SpellDescriptionSeed_t& seed : SpellDescriptionSeeds()) {
    // Binary mode keeps the line breaks as single bytes on Windows too. The folder must already
    // exist, because opening a file does not create it.
    std::ofstream file(folder + "/" + seed.m_sName, std::ios::binary);
    file.write(seed.m_sBytes.data(), static_cast<std::streamsize>(seed.m_sBytes.size()));
    // The first failure ends the run; seeds written before it stay in the folder.
    if (!file) return false;
  }
  return true;
}
