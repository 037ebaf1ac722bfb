# Scene 2: the festival street, and the rain that comes with the night.
#
# The director sets a direct parameter (symName) only when its name changes: to take a mark
# away at a character's next line, another parameter (her tears, which stay at 0) is named in
# between.

* festival
scene 2 Festival title_2
bg image=bg_street_night isFadeIn=true
bgm isEnable=true clip=bgm_festival loopEn=true isFadeIn=true
camera isEnable=false posX=0 posY=0 size=7.5 fintime=0

*
fullmov isEnable=true mov=op_festival loopEn=false audioEn=true
all: ""

*
fullmov isEnable=false mov=op_festival loopEn=false audioEn=false
text: Paper lanterns hang over the street, all the way to the harbour.
sdobj isEnable=true image=lantern startPosX=600 startPosY=200 endPosX=620 endPosY=180 fintime=3 isFadeIn=true

* l2dname=ruri l2dvoice=ruri_011
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Grilled squid! Candy apples! Goldfish!
model name=ruri pose=casual visible=true posX=300 posY=0 scale=1 idle=idle2 mtn=jump mtnLoop=idle face=laugh head=nor eye=wide ear=perk tail=wag hair=nor opaValue=1

* l2dname=mori l2dvoice=mori_013
name: 森 | 森 | Mori | モリ
text: One thing at a time, Ruri.
model name=mori pose=casual visible=true posX=-300 posY=0 scale=1 idle=idle mtn=shake mtnLoop=idle face=smile head=tilt eye=nor ear=nor tail=nor hair=nor opaValue=1

* l2dname=ruri l2dvoice=ruri_012
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Then the goldfish first. I'm very good at catching fish.
model name=ruri mtn=think mtnLoop=idle face=nor head=side eye=right

* l2dname=mori l2dvoice=mori_014
name: 森 | 森 | Mori | モリ
text: You are a cat. That is not a fair contest.
model name=mori face=laugh eye=close mtn=nod mtnLoop=idle

*
text: The paper scoop tears at once. The goldfish flicks its tail and is gone.
se2 isEnable=true clip=se_splash loopEn=false
model name=ruri ear=down symName=ParamAnger symValue=0.7

* l2dname=ruri l2dvoice=ruri_013
name: 琉璃 | 琉璃 | Ruri | ルリ
text: ...That fish cheated.
model name=ruri face=angry tail=down symName=ParamTear symValue=0

* l2dname=mori l2dvoice=mori_015
name: 森 | 森 | Mori | モリ
text: Here. Try mine. Hold it at a slant, like this.
model name=mori posX=-160 fintime=1 face=smile head=nor eye=smile

* l2dname=ruri l2dvoice=ruri_014
name: 琉璃 | 琉璃 | Ruri | ルリ
text: I caught one! Mori, look, I caught one!
model name=ruri mtn=jump mtnLoop=idle face=laugh ear=perk tail=wag symName=ParamAnger symValue=0

*
text: A cold drop lands on the back of a hand. Then another.
# The rain starts here and stops where the scene ends.
particle isEnable=true particleType=rain
se isEnable=true clip=se_rain loopEn=true
bgshade isEnable=true image=shade_night startAlpha=0 endAlpha=0.6 fintime=2

* l2dname=mori l2dvoice=mori_016
name: 森 | 森 | Mori | モリ
text: I told you it smelled of rain.
model name=mori head=up ear=perk eye=half face=nor

*
text: A flash over the sea, and the thunder right after it.
fgshade isEnable=true image=flash color=1 startAlpha=1 endAlpha=0 fintime=0.6
shake isEnable=true durationSet=0.8 amplitudeSet=0.4 decFactor=0.85
se2 isEnable=true clip=se_thunder loopEn=false

* l2dname=ruri l2dvoice=ruri_015
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Eek!
model name=ruri mtn=surprise mtnLoop=idle face=surprise eye=wide ear=hide tail=down

* l2dname=mori l2dvoice=mori_017
name: 森 | 森 | Mori | モリ
text: Under the awning, quick. Mind the goldfish.
model name=mori posX=-120 fintime=0.8 mtn=wave mtnLoop=idle face=nor
camera isEnable=true posX=0 posY=0.7 size=6.8 fintime=1.5

*
text: They squeeze under the awning of a closed sweet shop, shoulder to shoulder.
bg image=bg_festival_rain isFadeIn=true
model name=ruri posX=120 fintime=0.8 ear=down symName=ParamGloom symValue=0.6
shake isEnable=false durationSet=0 amplitudeSet=0 decFactor=0

* l2dname=ruri l2dvoice=ruri_016
name: 琉璃 | 琉璃 | Ruri | ルリ
text: My fur is going to frizz for a week.
model name=ruri face=sad head=down eye=half symName=ParamTear symValue=0

* l2dname=mori l2dvoice=mori_018
name: 森 | 森 | Mori | モリ
text: So will my tail. We will look like two dandelions.
model name=mori face=smile tail=down eye=smile

* l2dname=ruri l2dvoice=ruri_017
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Hee. Two wet dandelions.
model name=ruri face=laugh head=nor eye=close symName=ParamGloom symValue=0

*
text: The rain drums on the awning. The festival music goes on, muffled, somewhere down the street.
bgm isEnable=true clip=bgm_rain loopEn=true isFadeIn=true

* l2dname=mori l2dvoice=mori_019
name: 森 | 森 | Mori | モリ
text: Ruri. Are you cold?
model name=mori head=side eye=right face=nor

* l2dname=ruri l2dvoice=ruri_018
name: 琉璃 | 琉璃 | Ruri | ルリ
text: A little. But this is nice, too.
  | Listening to the rain with you.
model name=ruri face=blush eye=half head=tilt breath=deep

*
pass 2
# The beam sweeps across the view in about four seconds (a moving shade glides at 5868 /
# fintime units a second) and leaves it.
fgmove isEnable=true image=light_beam startPosX=-1700 startPosY=0 endPosX=1700 endPosY=0 fintime=7 isFadeIn=true

* l2dname=mori l2dvoice=mori_020
name: 森 | 森 | Mori | モリ
text: The rain is thinning. If we run, we can be home before the next shower.
model name=mori mtn=think mtnLoop=idle head=up

* l2dname=ruri l2dvoice=ruri_019
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Race you! Loser makes the tea!
model name=ruri mtn=jump mtnLoop=idle face=laugh ear=perk tail=wag breath=fast

* l2dname=mori l2dvoice=mori_021
name: 森 | 森 | Mori | モリ
text: Wait, you have the goldfish—!
model name=mori face=surprise eye=wide mtn=surprise mtnLoop=idle

*
pass 1.5 clear
particle isEnable=false particleType=rain
model name=ruri visible=false
se isEnable=false clip=se_rain loopEn=false
fgmove isEnable=false image=light_beam startPosX=0 startPosY=0 endPosX=0 endPosY=0 fintime=1 isFadeIn=true
sdobj isEnable=false image=lantern startPosX=600 startPosY=180 endPosX=600 endPosY=180 fintime=1 isFadeIn=true

*
pass 1 clear
model name=mori visible=false
bgshade isEnable=false image=shade_night startAlpha=0.6 endAlpha=0 fintime=1
camera isEnable=true posX=0 posY=0 size=7.5 fintime=1
bgm isEnable=false clip=bgm_rain loopEn=true isFadeIn=false
