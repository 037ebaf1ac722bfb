# Scene 3: home, dry towels and tea, and the end of the day.

* home
scene 3 Home title_3
bg image=bg_room isFadeIn=true
bgm isEnable=true clip=bgm_home loopEn=true isFadeIn=true
se isEnable=true clip=se_door loopEn=false

* l2dname=ruri l2dvoice=ruri_020
name: 琉璃 | 琉璃 | Ruri | ルリ
text: I won!
model name=ruri pose=miko visible=true posX=320 posY=0 scale=1 idle=idle mtn=jump mtnLoop=idle face=laugh head=nor eye=close ear=perk tail=wag hair=nor breath=fast opaValue=1

* l2dname=mori l2dvoice=mori_022
name: 森 | 森 | Mori | モリ
text: You took the shortcut over the fishmonger's roof.
model name=mori pose=miko visible=true posX=-320 posY=0 scale=1 idle=idle mtn=shake mtnLoop=idle face=angry head=tilt eye=half ear=nor tail=nor hair=nor breath=fast opaValue=1

* l2dname=ruri l2dvoice=ruri_021
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Cats are allowed roofs. It's in the rules.
model name=ruri face=smile eye=wink breath=nor

* l2dname=mori l2dvoice=mori_023
name: 森 | 森 | Mori | モリ
text: Whose rules?
model name=mori face=nor eye=nor breath=nor

* l2dname=ruri l2dvoice=ruri_022
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Mine. ...I'll make the tea anyway.
model name=ruri mtn=bow mtnLoop=idle face=blush head=down

*
text: The goldfish goes into a glass bowl on the window sill. It seems content.

* l2dname=mori l2dvoice=mori_024
name: 森 | 森 | Mori | モリ
text: What will you call it?
model name=mori head=side eye=right face=smile

* l2dname=ruri l2dvoice=ruri_023
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Ninety-Three. After the step.
model name=ruri face=laugh head=nor eye=smile mtn=nod mtnLoop=idle

* l2dname=mori l2dvoice=mori_025
name: 森 | 森 | Mori | モリ
text: That is a terrible name. I love it.
model name=mori mtn=nod mtnLoop=idle face=laugh eye=close tail=wag
goto: tea

*
text: (This line is never shown: the story jumps past it.)

* tea
text: Tea steams in two chipped cups. Outside, the last of the rain drips from the eaves.
se2 isEnable=true clip=se_chime loopEn=false
camera isEnable=true posX=0 posY=0.7 size=6.8 fintime=3
cg isEnable=true image=ev_1a isFadeIn=true

* l2dname=ruri l2dvoice=ruri_024
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Mori. Thank you for today.

* l2dname=mori l2dvoice=mori_026
name: 森 | 森 | Mori | モリ
text: I only swept the steps and got rained on.

* l2dname=ruri l2dvoice=ruri_025
name: 琉璃 | 琉璃 | Ruri | ルリ
text: That's what I mean.
  | Thank you for every day like this one.

* l2dname=mori l2dvoice=mori_027
name: 森 | 森 | Mori | モリ
text: ...Drink your tea before it gets cold.

*
pass 2 clear
cg isEnable=false image=ev_1a isFadeIn=true
camera isEnable=true posX=0 posY=0 size=7.5 fintime=2
model name=mori face=smile eye=smile head=nor tail=nor ear=nor

* l2dname=ruri l2dvoice=ruri_026
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Tomorrow, can we go down to the harbour again?
model name=ruri face=smile head=tilt ear=nor tail=wag mtn=idle2 mtnLoop=idle

* l2dname=mori l2dvoice=mori_028
name: 森 | 森 | Mori | モリ
text: After the steps are swept.
model name=mori mtn=nod mtnLoop=idle

* l2dname=ruri l2dvoice=ruri_027
name: 琉璃 | 琉璃 | Ruri | ルリ
text: All two hundred and twelve. I'll help.
model name=ruri mtn=wave mtnLoop=idle face=laugh

* l2dname=mori l2dvoice=mori_029
name: 森 | 森 | Mori | モリ
text: Then it's a promise. Good night, Ruri.
model name=mori mtn=bow mtnLoop=idle face=smile eye=close

* l2dname=ruri l2dvoice=ruri_028
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Good night, Mori. Good night, Ninety-Three.
model name=ruri face=smile eye=close ear=down breath=deep

*
pass 2 clear
model name=mori visible=false
fgshade isEnable=true image=vignette color=0.2 startAlpha=0 endAlpha=0.8 fintime=2

*
pass 2 clear
model name=ruri visible=false
bgm isEnable=false clip=bgm_home loopEn=true isFadeIn=false
se isEnable=false clip=se_door loopEn=false
se2 isEnable=false clip=se_chime loopEn=false
