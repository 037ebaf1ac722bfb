# Scene 1: the shrine above the sea at dusk. mori sweeps the steps, ruri comes back from town.
#
# Every file of the story keeps its English lines here and the other languages' lines in its
# parallel files (01_dusk.zhs.story, .zht, .jp), cut for cut; the speakers' names are given
# here in all four languages. The voices speak the English lines.
# A `model` line names what changes: the keys it leaves out keep the character's previous row.

* opening
scene 1 Dusk title_1

# The stage is set after the scene's title board, so the first cut leaves it empty.
*
pass 2 clear
bg image=bg_dusk isFadeIn=true
bgpart isEnable=true image=part_clouds isDirectRight=true velo=0.2
bgm isEnable=true clip=bgm_dusk loopEn=true isFadeIn=true
se isEnable=true clip=se_wind loopEn=true
camera isEnable=false posX=0 posY=0 size=7.5 fintime=0
bgshade isEnable=true image=shade_dusk startAlpha=0 endAlpha=0.5 fintime=3
model name=mori pose=miko visible=true posX=-360 posY=0 scale=1 idle=idle face=nor head=nor eye=nor breath=nor ear=nor tail=nor hair=wind opaValue=1

* l2dname=mori l2dvoice=mori_001
name: 森 | 森 | Mori | モリ
text: The sea turns gold at this hour.
  | Every evening, the same gold, and I never get tired of it.
model name=mori face=smile eye=smile tail=wag

* l2dname=mori l2dvoice=mori_002
name: 森 | 森 | Mori | モリ
text: There. The last of the leaves, swept off the steps.
model name=mori mtn=nod mtnLoop=idle

*
text: A bell rings somewhere down the hill. Footsteps on the stone stairs.
se2 isEnable=true clip=se_steps loopEn=false

* l2dname=ruri l2dvoice=ruri_001
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Mori! I'm back!
model name=ruri pose=casual visible=true posX=360 posY=0 scale=1 idle=idle mtn=wave mtnLoop=idle face=laugh head=tilt eye=nor ear=perk tail=wag hair=wind opaValue=1

* l2dname=mori l2dvoice=mori_003
name: 森 | 森 | Mori | モリ
text: Welcome back, Ruri. You're out of breath.
model name=mori head=tilt face=nor eye=nor

* l2dname=ruri l2dvoice=ruri_002
name: 琉璃 | 琉璃 | Ruri | ルリ
text: I ran the whole way up. Two hundred steps!
model name=ruri mtn=jump mtnLoop=idle breath=fast

* l2dname=mori l2dvoice=mori_004
name: 森 | 森 | Mori | モリ
text: Two hundred and twelve.
model name=mori face=smile eye=close mtn=idle2 mtnLoop=idle

* l2dname=ruri l2dvoice=ruri_003
name: 琉璃 | 琉璃 | Ruri | ルリ
text: You counted?
model name=ruri face=surprise eye=wide mtn=surprise mtnLoop=idle breath=nor

* l2dname=mori l2dvoice=mori_005
name: 森 | 森 | Mori | モリ
text: I sweep them every day. I know each one by name.
model name=mori head=up eye=half

* l2dname=ruri l2dvoice=ruri_004
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Then you must know which one I tripped on.
model name=ruri face=blush head=down ear=down tail=down symName=ParamSweat symValue=0.8

* l2dname=mori l2dvoice=mori_006
name: 森 | 森 | Mori | モリ
text: The ninety-third. Everyone trips on the ninety-third.
model name=mori mtn=nod mtnLoop=idle face=laugh

*
text: A lantern at the gate flickers on by itself, as it does every evening.
# The director sets a direct parameter only when its name changes, so ruri's sweat can go at
# her next line only if another parameter is named in between (her tears, which stay at 0).
model name=ruri symName=ParamTear symValue=0
sdobj isEnable=true image=lantern startPosX=-700 startPosY=120 endPosX=-700 endPosY=100 fintime=2 isFadeIn=true
se isEnable=true clip=se_chime loopEn=false

* l2dname=ruri l2dvoice=ruri_005
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Look, I brought these from the market.
  | Sweet bean buns, still warm.
model name=ruri face=smile head=nor ear=nor tail=wag symName=ParamSweat symValue=0

* l2dname=mori l2dvoice=mori_007
name: 森 | 森 | Mori | モリ
text: From the old baker by the harbour?
model name=mori face=surprise eye=wide ear=perk mtn=surprise mtnLoop=idle

* l2dname=ruri l2dvoice=ruri_006
name: 琉璃 | 琉璃 | Ruri | ルリ
text: He gave me an extra one. He said it's for the fox who keeps the steps clean.
model name=ruri mtn=nod mtnLoop=idle

* l2dname=mori l2dvoice=mori_008
name: 森 | 森 | Mori | モリ
text: ...He knows about that?
model name=mori face=blush head=away eye=left tail=wag

*
text: They sit on the top step, side by side, and watch the boats come in.
camera isEnable=true posX=0 posY=0.9 size=6.6 fintime=3
model name=mori posX=-240 fintime=1.5 face=smile head=nor eye=smile
fgshade isEnable=true image=vignette color=1 startAlpha=0 endAlpha=0.6 fintime=2

* l2dname=ruri l2dvoice=ruri_007
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Mori, do you remember the first evening I came here?
model name=ruri posX=240 fintime=1.5 face=nor head=side eye=half

*
pass 2.5 clear
viewshade isEnable=true image=memory startAlpha=0 endAlpha=0.8 fintime=1.5
cg isEnable=true image=ev_0a isFadeIn=true

* l2dname=mori l2dvoice=mori_009
name: 森 | 森 | Mori | モリ
text: You were hiding under the offering box, soaked to the tail.

* l2dname=ruri l2dvoice=ruri_008
name: 琉璃 | 琉璃 | Ruri | ルリ
text: And you shared your supper with a stray cat you'd never met.
cg isEnable=true image=ev_0b isFadeIn=true

* l2dname=mori l2dvoice=mori_010
name: 森 | 森 | Mori | モリ
text: It was only rice and pickles.

* l2dname=ruri l2dvoice=ruri_009
name: 琉璃 | 琉璃 | Ruri | ルリ
text: It was the best supper of my life.
  | I still think so.

*
pass 1.5 clear
cg isEnable=false image=ev_0b isFadeIn=true
viewshade isEnable=true image=memory startAlpha=0.8 endAlpha=0 fintime=1
camera isEnable=true posX=0 posY=0 size=7.5 fintime=2

* l2dname=mori l2dvoice=mori_011
name: 森 | 森 | Mori | モリ
text: The wind is changing. It smells of rain.
model name=mori head=up ear=perk hair=wind face=nor eye=nor
se isEnable=true clip=se_wind loopEn=true
# A moving shade glides at 5868 / fintime units a second: this petal crosses the view in about
# five seconds and leaves it.
fgmove isEnable=true image=petal startPosX=-1100 startPosY=300 endPosX=1100 endPosY=-200 fintime=13 isFadeIn=true

* l2dname=ruri l2dvoice=ruri_010
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Then let's go down to the town before it starts!
  | The festival stalls open tonight.
model name=ruri mtn=jump mtnLoop=idle face=laugh ear=perk tail=wag

* l2dname=mori l2dvoice=mori_012
name: 森 | 森 | Mori | モリ
text: The festival... all right. Just for a little while.
model name=mori mtn=nod mtnLoop=idle face=smile

*
text: They close the shrine gate together and take the two hundred and twelve steps down.
model name=mori visible=false
fgshade isEnable=true image=vignette color=1 startAlpha=0.6 endAlpha=0 fintime=1
sdobj isEnable=false image=lantern startPosX=-700 startPosY=100 endPosX=-700 endPosY=100 fintime=1 isFadeIn=true
fgmove isEnable=false image=petal startPosX=0 startPosY=0 endPosX=0 endPosY=0 fintime=1 isFadeIn=true

*
pass 1 clear
model name=ruri visible=false
bgpart isEnable=false image=part_clouds isDirectRight=true velo=0
bgshade isEnable=true image=shade_dusk startAlpha=0.5 endAlpha=0 fintime=0.5
bgm isEnable=false clip=bgm_dusk loopEn=true isFadeIn=false
se isEnable=false clip=se_wind loopEn=false
