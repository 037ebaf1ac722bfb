# Scene 5: the storm at night. The gate lantern goes out while the baker's son is still at sea,
# and mori and ruri climb out into the rain to light it again with the new wick.
# The director sets a direct parameter (symName) only when its name changes: ruri's gloom goes
# at her next line after her tears (which stay at 0) are named in between.

* storm
scene 5 Storm title_5
bg image=bg_room_night isFadeIn=true
bgshade isEnable=true image=shade_night startAlpha=0 endAlpha=0.2 fintime=1
bgm isEnable=true clip=bgm_rain loopEn=true isFadeIn=true
se isEnable=true clip=se_rain loopEn=true
camera isEnable=false posX=0 posY=0 size=7.5 fintime=0

*
pass 2 clear
model name=mori pose=miko visible=true posX=-300 posY=0 scale=1 idle=idle face=nor head=nor eye=nor breath=nor ear=nor tail=nor hair=still opaValue=1

*
text: Night. The storm throws rain against the shutters as if it wants to come in.
model name=ruri pose=miko visible=true posX=300 posY=0 scale=1 idle=idle face=sad head=down eye=half breath=nor ear=down tail=down hair=still opaValue=1 symName=ParamTear symValue=0
se2 isEnable=true clip=se_thunder loopEn=false
shake isEnable=true durationSet=0.6 amplitudeSet=0.25 decFactor=0.85

* l2dname=ruri l2dvoice=ruri_036
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Ninety-Three is hiding under his little stone. I want a little stone to hide under too.
model name=ruri symName=ParamGloom symValue=0.6

* l2dname=mori l2dvoice=mori_038
name: 森 | 森 | Mori | モリ
text: This house has stood through worse storms than this one. We are safe here.
model name=mori mtn=nod mtnLoop=idle face=smile eye=smile head=tilt

*
text: Through a gap in the shutters, the gate lantern gutters, and goes dark.
fgshade isEnable=true image=flash color=1 startAlpha=1 endAlpha=0 fintime=0.6
se2 isEnable=true clip=se_thunder loopEn=false
shake isEnable=true durationSet=0.8 amplitudeSet=0.4 decFactor=0.85

* l2dname=mori l2dvoice=mori_039
name: 森 | 森 | Mori | モリ
text: The lantern...!
model name=mori mtn=surprise mtnLoop=idle face=surprise eye=wide head=up ear=perk

* l2dname=ruri l2dvoice=ruri_037
name: 琉璃 | 琉璃 | Ruri | ルリ
text: It's only a lantern, Mori. It lights itself again tomorrow evening, like always.
model name=ruri head=nor eye=nor ear=nor symName=ParamTear symValue=0

* l2dname=mori l2dvoice=mori_040
name: 森 | 森 | Mori | モリ
text: Not tonight. The baker's son is still out there.
  | Without it, he has nothing to steer by.
model name=mori face=sad eye=half head=down ear=down

* l2dname=mori l2dvoice=mori_041
name: 森 | 森 | Mori | モリ
text: Stay here, Ruri. Keep Ninety-Three company.
model name=mori mtn=think mtnLoop=idle face=nor eye=nor head=nor ear=nor

* l2dname=ruri l2dvoice=ruri_038
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Absolutely not. You have the matches, and I have the stubborn wick.
model name=ruri mtn=jump mtnLoop=idle face=angry head=nor ear=perk tail=wag symName=ParamGloom symValue=0

*
pass 1 clear
model name=ruri visible=false

*
pass 1.5 clear
model name=mori visible=false

*
text: Outside, the wind tears at their sleeves. The two hundred and twelve steps have become a waterfall.
bg image=bg_shrine_storm isFadeIn=true
bgshade isEnable=true image=shade_night startAlpha=0.2 endAlpha=0.85 fintime=1
particle isEnable=true particleType=rain
shake isEnable=true durationSet=1.2 amplitudeSet=0.3 decFactor=0.9
model name=mori visible=true posX=-200 hair=wind face=angry eye=half head=down

* l2dname=ruri l2dvoice=ruri_039
name: 琉璃 | 琉璃 | Ruri | ルリ
text: I can't... I can't even see the top step!
model name=ruri visible=true posX=200 hair=wind face=sad ear=hide tail=down mtn=surprise mtnLoop=idle eye=wide breath=fast

* l2dname=mori l2dvoice=mori_042
name: 森 | 森 | Mori | モリ
text: I know every one of them by name, remember? Hold on to my tail and count with me.
model name=mori mtn=wave mtnLoop=idle face=nor eye=nor head=nor tail=wag

*
text: At the gate, the lantern hangs black and dripping, swinging on its chain.
cg isEnable=true image=ev_2a isFadeIn=true
se2 isEnable=true clip=se_thunder loopEn=false

* l2dname=mori l2dvoice=mori_043
name: 森 | 森 | Mori | モリ
text: Hold the umbrella over it. Like this. Don't let the wind in.

* l2dname=ruri l2dvoice=ruri_040
name: 琉璃 | 琉璃 | Ruri | ルリ
text: The new wick's in! Now, Mori, now!

*
text: A match flares, sputters, and catches. The braided wick takes the flame and holds it against the storm.
cg isEnable=true image=ev_2b isFadeIn=true
fgshade isEnable=true image=flash color=1 startAlpha=0.6 endAlpha=0 fintime=1.2
se isEnable=true clip=se_chime loopEn=false

* l2dname=ruri l2dvoice=ruri_041
name: 琉璃 | 琉璃 | Ruri | ルリ
text: It's burning! It really does burn in the rain!

*
text: Far out past the point, a small light blinks once, twice, and turns towards the harbour.
fgmove isEnable=true image=light_beam startPosX=-1700 startPosY=0 endPosX=1700 endPosY=0 fintime=7 isFadeIn=true

* l2dname=mori l2dvoice=mori_044
name: 森 | 森 | Mori | モリ
text: He has seen it. He is turning for home.

*
pass 1.5 clear
cg isEnable=false image=ev_2b isFadeIn=true
fgmove isEnable=false image=light_beam startPosX=0 startPosY=0 endPosX=0 endPosY=0 fintime=1 isFadeIn=true
se isEnable=true clip=se_rain loopEn=true
model name=mori face=smile eye=smile ear=nor tail=nor

* l2dname=ruri l2dvoice=ruri_042
name: 琉璃 | 琉璃 | Ruri | ルリ
text: We did it. We really did it!
model name=ruri mtn=jump mtnLoop=idle face=laugh eye=close ear=perk tail=wag breath=nor

* l2dname=mori l2dvoice=mori_045
name: 森 | 森 | Mori | モリ
text: You did it. I only held the umbrella.
model name=mori mtn=shake mtnLoop=idle face=blush head=away eye=left

* l2dname=ruri l2dvoice=ruri_043
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Then we're both soaked heroes. Can we go in now?
  | My tail weighs as much as I do.
model name=ruri face=smile eye=wink head=tilt tail=down

*
pass 1.5 clear
particle isEnable=false particleType=rain
model name=ruri visible=false
shake isEnable=false durationSet=0 amplitudeSet=0 decFactor=0

*
pass 1 clear
model name=mori visible=false
bgshade isEnable=false image=shade_night startAlpha=0.85 endAlpha=0 fintime=1
bgm isEnable=false clip=bgm_rain loopEn=true isFadeIn=false
se isEnable=false clip=se_rain loopEn=false
